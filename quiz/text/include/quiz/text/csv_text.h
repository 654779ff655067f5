#pragma once

#include <string>
#include <string_view>

namespace quiz {

// One field of a row, quoted where needed.
std::string csvField(std::string_view text);
// A text field of a spreadsheet file: quoted where needed, and kept as text with a leading
// apostrophe when it begins with = + - @, so that no spreadsheet runs it as a formula.
std::string csvTextField(const std::string& text);
// Whether a spreadsheet would take text for a formula: it begins with = + - @.
bool looksLikeFormula(std::string_view text);
// A number with a decimal comma, as a Russian spreadsheet reads it.
std::string csvDecimal(double value, int decimals);

}  // namespace quiz
