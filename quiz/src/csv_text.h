#pragma once

#include <string>

namespace quiz {

// A text field of a spreadsheet file: quoted where needed, and kept as text with a leading
// apostrophe when it begins with = + - @, so that no spreadsheet runs it as a formula.
std::string csvTextField(const std::string& text);
// A number with a decimal comma, as a Russian spreadsheet reads it.
std::string csvDecimal(double value, int decimals);

}  // namespace quiz
