#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testolet::bench {

// One case of a cost measured along one dimension of the data.
struct GrowthCase {
    double size = 0;                    // the amount of data, in the dimension's unit
    double seconds = 0;                 // the median cost of the case
    std::optional<double> goalSeconds;  // what the case must stay under, where it has a goal
};

// One dimension: how one action's cost grows with the amount of data it works on.
struct Growth {
    std::string name;  // the action and the dimension
    std::vector<GrowthCase> cases;
};

// Prints each dimension as a table with every case's cost, its ratio to the smallest case and
// the ratio of the data, so that a cost growing faster than its data shows at a glance; a case
// with a goal has it beside its cost, met or not.
void printGrowth(const std::vector<Growth>& growths);

}  // namespace testolet::bench
