#pragma once

#include <string_view>

namespace quiz {

// The number of questions typed at registration: blanks, tabs and line feeds anywhere are
// ignored, the longest leading decimal number (sign, digits, one point, E exponent) is taken
// and rounded to the nearest integer, halves to even. No number gives 0. The result is a
// whole number but may lie outside any integer type (1e400 gives infinity).
double typedCount(std::string_view text);

}  // namespace quiz
