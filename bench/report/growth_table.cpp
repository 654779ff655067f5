/*
 * Prints one table per measured action, showing how its cost rises with the amount of data. The
 * cases are sorted by size and each is divided by the smallest, in cost and in data, so the two
 * ratios can be compared along a row. A case with a goal also gets its verdict.
 */
#include "growth_table.h"

#include <algorithm>
#include <cstdio>

namespace testolet::bench {
namespace {

// The precision falls as the value grows, so a cost keeps about three digits: 2.5 is "2.50" and
// 250 is "250".
std::string number(double value) {
    char buffer[32];
    const char* format = value >= 100  ? "%.0f"
                         : value >= 10 ? "%.1f"
                         : value >= 1  ? "%.2f"
                                       : "%.3f";
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string sizeText(double size) {
    char buffer[32];
    // %g drops needless zeros and turns to an exponent at a million: 10000 stays "10000", 1000000
    // becomes "1e+06".
    std::snprintf(buffer, sizeof buffer, "%g", size);
    return buffer;
}

}  // namespace

void printGrowth(const std::vector<Growth>& growths) {
    // Without any growth case not even the heading is printed.
    if (growths.empty()) {
        return;
    }
    std::printf(
        "\n== How each cost grows: the ratio of each case to the smallest, beside the "
        "ratio of the data\n");
    // Taken by copy, because the cases are sorted and the caller's list is const.
    for (Growth growth : growths) {
        std::sort(growth.cases.begin(), growth.cases.end(),
                  [](const GrowthCase& a, const GrowthCase& b) { return a.size < b.size; });
        // Each growth must hold at least one case, as front needs an element; the reporter adds
        // one as soon as it creates a growth.
        const GrowthCase& smallest = growth.cases.front();
        // Tests whether a goal is present, not its value. One case with a goal is enough for the
        // goal headings to appear; rows without a goal leave those columns blank.
        const bool goals = std::any_of(growth.cases.begin(), growth.cases.end(),
                                       [](const GrowthCase& c) { return c.goalSeconds; });
        std::printf("\n%s\n", growth.name.c_str());
        std::printf("  %10s  %12s  %12s  %10s%s\n", "data", "median", "x smallest", "x data",
                    goals ? "          goal  result" : "");
        for (const GrowthCase& c : growth.cases) {
            // Each case in its own unit, so that neither a small one nor a large one is unreadable.
            const bool wide = c.seconds >= 1e-3;
            const std::string cost =
                number(c.seconds * (wide ? 1e3 : 1e6)) + (wide ? " ms" : " µs");
            // Costs of 2 ms at 100 lines and 6 ms at 10000 give "3.00" here beside "100" for the
            // data, far slower growth than the data's. A smallest case of zero gives "-" in place
            // of a division by zero.
            const std::string ratio =
                smallest.seconds > 0 ? number(c.seconds / smallest.seconds) : "-";
            const std::string data = smallest.size > 0 ? sizeText(c.size / smallest.size) : "-";
            std::string goal;
            if (c.goalSeconds) {
                char column[64];
                // The goal is in milliseconds even where the cost is shown in µs; the comparison
                // itself is made in seconds.
                std::snprintf(column, sizeof column, "%12s  %s",
                              ("< " + number(*c.goalSeconds * 1e3) + " ms").c_str(),
                              c.seconds < *c.goalSeconds ? "met" : "MISSED");
                goal = std::string("  ") + column;
            }
            // "µs" is two bytes for one character on screen.
            std::printf("  %10s  %*s  %12s  %10s%s\n", sizeText(c.size).c_str(), wide ? 12 : 13,
                        cost.c_str(), ratio.c_str(), data.c_str(), goal.c_str());
        }
    }
}

}  // namespace testolet::bench
