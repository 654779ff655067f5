#pragma once

#include <string>
#include <string_view>

namespace testolet::check {

// Text for a terminal: whatever came from a file can neither move the cursor, retitle or clear
// the window, nor hide or reorder what follows. Line feeds stay; every other control character
// is shown as its picture (ESC as ␛, CR as ␍, DEL as ␡), a C1 control or a character that turns
// the writing direction or hides itself as <U+202E>, and a byte that is not UTF-8 as <\xFF>.
std::string terminalText(std::string_view utf8);

}  // namespace testolet::check
