/*
 * Prints measured figures as a table and judges each against its goal. printFigures first finds
 * the widest name, then builds every line from small text helpers, while meetsGoal alone decides
 * between "met" and "MISSED". Widths of names are counted in characters, since they may hold
 * Cyrillic text.
 */
#include "figure_table.h"

#include <algorithm>
#include <cstdio>

namespace testolet::bench {
namespace {

// Characters on screen, counting each UTF-8 sequence once.
std::size_t shownWidth(const std::string& text) {
    // In UTF-8 the second and later bytes of a character have the form 10xxxxxx; leaving them out
    // counts "µs", three bytes long, as 2.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t width) {
    const std::size_t shown = shownWidth(text);
    // Text that is already wide enough is returned whole, which also keeps the unsigned
    // subtraction from wrapping round.
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

// Gives fewer decimals to larger values: 123.4 becomes "123", 12.34 "12.3", 1.234 "1.23" and
// 0.1234 "0.123".
std::string number(double value) {
    char buffer[32];
    const char* format = value >= 100  ? "%.0f"
                         : value >= 10 ? "%.1f"
                         : value >= 1  ? "%.2f"
                                       : "%.3f";
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string withUnit(double value, const std::string& unit) {
    return number(value) + " " + unit;
}

// The signs match meetsGoal: a ratio may equal its limit, a plain value must stay below it.
std::string goalText(const Figure& figure) {
    if (!figure.limit) {
        return "-";
    }
    if (figure.limitIsRatio) {
        return "<= " + number(*figure.limit) + "x";
    }
    return "< " + withUnit(*figure.limit, figure.unit);
}

}  // namespace

bool meetsGoal(const Figure& figure) {
    if (!figure.limit) {
        return true;
    }
    // A ratio goal can't be met without a baseline above zero. With a value of 12, a baseline of
    // 10 and a limit of 1.5 the ratio is 1.2 and the goal is met.
    if (figure.limitIsRatio) {
        return figure.baseline && *figure.baseline > 0 &&
               figure.value / *figure.baseline <= *figure.limit;
    }
    return figure.value < *figure.limit;
}

void printFigures(const std::string& title, const std::vector<Figure>& figures,
                  const std::string& legend) {
    // The length of the heading "figure", the least width of the column.
    std::size_t nameWidth = 6;
    for (const Figure& figure : figures) {
        nameWidth = std::max(nameWidth, shownWidth(figure.name));
    }
    std::printf("\n== %s\n", title.c_str());
    std::printf("%s  %12s  %12s  %7s  %11s  %s\n", padded("figure", nameWidth).c_str(), "median",
                "baseline", "ratio", "goal", "result");
    for (const Figure& figure : figures) {
        const std::string baseline =
            figure.baseline ? withUnit(*figure.baseline, figure.unit) : "-";
        std::string ratio = "-";
        // A baseline comes first; without one the column shows the share of the goal used, so 8 ms
        // against 16 ms is "0.500x". A ratio goal without a baseline leaves "-".
        if (figure.baseline && *figure.baseline > 0) {
            ratio = number(figure.value / *figure.baseline) + "x";
        } else if (figure.limit && !figure.limitIsRatio) {
            ratio = number(figure.value / *figure.limit) + "x";  // share of the goal
        }
        const char* result = !figure.limit ? "" : meetsGoal(figure) ? "met" : "MISSED";
        // printf counts field widths in bytes, so the name is padded beforehand.
        std::printf("%s  %12s  %12s  %7s  %11s  %s%s%s\n", padded(figure.name, nameWidth).c_str(),
                    withUnit(figure.value, figure.unit).c_str(), baseline.c_str(), ratio.c_str(),
                    goalText(figure).c_str(), result, figure.note.empty() ? "" : "  ",
                    figure.note.c_str());
    }
    if (!legend.empty()) {
        std::printf("%s\n", legend.c_str());
    }
    std::fflush(stdout);
}

}  // namespace testolet::bench
