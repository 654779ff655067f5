#pragma once

#include <string>
#include <vector>

namespace testolet::check {

// One row of a table printed to the terminal: its cells as UTF-8 text.
using Row = std::vector<std::string>;

// The rows as lines with aligned columns, counted in characters, not bytes, so that Cyrillic
// text lines up; no blanks at a line's end. The first row sets the number of columns.
std::string textTable(const std::vector<Row>& rows);

// A number with decimals after a comma, as Russian writes it: «4,25».
std::string decimalText(double value, int decimals);

}  // namespace testolet::check
