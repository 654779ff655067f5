/*
 * Builds the table in two passes, first measuring each column's widest cell, then padding and
 * joining the cells; number formatting stands apart from it.
 */
#include "text_table.h"

#include <algorithm>
#include <cstdio>

#include "quiz/text/text_codec.h"

namespace testolet::check {
namespace {

// Counts the bytes that begin a character: "Да" is 4 bytes but 2 wide.
std::size_t widthOf(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return !quiz::isUtf8Continuation(static_cast<unsigned char>(c));
    }));
}

std::string padded(const std::string& text, std::size_t width) {
    // Compared before subtracting, since the unsigned difference would wrap for text wider than
    // width.
    return text + std::string(width > widthOf(text) ? width - widthOf(text) : 0, ' ');
}

}  // namespace

std::string textTable(const std::vector<Row>& rows) {
    if (rows.empty()) {
        return {};
    }
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], widthOf(row[i]));
        }
    }
    std::string text;
    for (const Row& row : rows) {
        std::string line = " ";
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += ' ';
            // Cells past the first row's columns were not measured, so width 0 leaves them
            // unpadded.
            line += padded(row[i], i < widths.size() ? widths[i] : 0);
        }
        // A row of empty cells shrinks to an empty line, where the loop stops.
        while (line.ends_with(' ')) {
            line.pop_back();
        }
        text += line + "\n";
    }
    return text;
}

std::string decimalText(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Under a C locale that already writes a comma, this changes nothing.
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace testolet::check
