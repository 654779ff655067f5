#pragma once

#include <string_view>

namespace testolet {

// The trainer's few lines on its terminal, through C's standard streams: the C++ streams would
// set up their locales at every start for lines that are almost never written.
void writeOut(std::string_view text);
void writeError(std::string_view text);

}  // namespace testolet
