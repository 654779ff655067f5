#pragma once

#include <string>

namespace quiz {

// A value from a file as a message shows it: control characters as their visible pictures
// (␀, ␉, ␍, ␊ …), since a zero byte would end the message early, and cut with "…" when long.
std::string shownText(const std::string& value);
// The same in «quotes».
std::string shownValue(const std::string& value);

}  // namespace quiz
