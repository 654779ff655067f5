#pragma once

#include <filesystem>
#include <string>

#include "quiz/picture_source.h"

namespace quiz {

// Looks a picture name up relative to folder, as the trainer on Linux would and as Windows would:
// what it finds, with its path on disk; the identity is left to the caller.
PictureFound lookUpPicture(const std::filesystem::path& folder, const std::string& name);

// The name with Latin and Cyrillic capitals turned into small letters (UTF-8 in, UTF-8 out).
std::string foldCase(const std::string& utf8);

}  // namespace quiz
