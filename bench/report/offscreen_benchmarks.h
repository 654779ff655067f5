#pragma once

#include <string>

namespace testolet::bench {

// runBenchmarks inside a QApplication on the offscreen platform (unless QT_QPA_PLATFORM names
// another), for the benchmarks that drive Qt widgets.
int runOffscreenBenchmarks(int argc, char** argv, const std::string& title,
                           const std::string& legend = "");

}  // namespace testolet::bench
