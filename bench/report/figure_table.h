#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testolet::bench {

// One measured figure with the goal it is held against.
struct Figure {
    std::string name;
    double value = 0;                // in unit
    std::string unit;                // "ms", "µs", "MiB"...
    std::optional<double> baseline;  // the same figure of the baseline, same unit
    std::optional<double> limit;     // the goal: value (or value / baseline) must stay below it
    bool limitIsRatio = false;       // limit applies to value / baseline
    std::string note;                // what else to show on the line
};

// Prints the figures as an aligned table: value, baseline, ratio, goal and whether it is met.
// The ratio is value / baseline, or value / goal for a figure without a baseline; legend, when
// given, is printed below the table.
void printFigures(const std::string& title, const std::vector<Figure>& figures,
                  const std::string& legend = "");

// Whether a figure meets its goal; a figure without a goal always does.
bool meetsGoal(const Figure& figure);

}  // namespace testolet::bench
