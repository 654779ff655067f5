#pragma once

#include <string>

namespace testolet::bench {

// Runs the registered Google Benchmarks with their usual console output, then prints the
// median of each as a figure against its goal. A benchmark states its goal in milliseconds
// with the counter "goal_ms"; every other counter is shown beside the figure. legend goes
// below the table.
int runBenchmarks(int argc, char** argv, const std::string& title, const std::string& legend = "");

}  // namespace testolet::bench
