#pragma once

#include <filesystem>
#include <string>

#include "quiz/questions/picture_source.h"

namespace quiz {

// Looks a picture name up relative to folder, as the trainer on Linux would and as Windows would:
// what it finds, with its path on disk; the identity is left to the caller.
PictureFound lookUpPicture(const std::filesystem::path& folder, const std::string& name);

}  // namespace quiz
