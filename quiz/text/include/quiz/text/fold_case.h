#pragma once

#include <string>

namespace quiz {

// The name with Latin and Cyrillic capitals turned into small letters (UTF-8 in, UTF-8 out).
std::string foldCase(const std::string& utf8);

}  // namespace quiz
