#pragma once

#include <filesystem>
#include <string>

#include "quiz/questions/picture_description.h"

namespace quiz {

// What the reading of a picture's description file gave, made into its description by the
// rules of readPictureDescription: error 0 with the file's first kMaxDescriptionBytes + 1
// bytes, or the errno value of the reading (ENOENT no file, EISDIR a folder in its place).
// For a set held in memory as well as for one on disk.
PictureDescription describedBy(const std::filesystem::path& picture, int error, std::string bytes);

}  // namespace quiz
