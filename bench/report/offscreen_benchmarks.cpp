/*
 * Sets up Qt for benchmarks with widgets, then leaves the running and reporting to runBenchmarks.
 */
#include "offscreen_benchmarks.h"

#include <QApplication>

#include "benchmark_summary.h"

namespace testolet::bench {

int runOffscreenBenchmarks(int argc, char** argv, const std::string& title,
                           const std::string& legend) {
    // Must come before the QApplication, which picks its platform when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Takes Qt's own options out of argv, so they aren't reported as unknown later.
    QApplication application(argc, argv);
    return runBenchmarks(argc, argv, title, legend);
}

}  // namespace testolet::bench
