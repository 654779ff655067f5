#include <QApplication>

#include "benchmark_summary.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    return bench::runBenchmarks(
        argc, argv, "The teacher's results window on a school year of results",
        "ratio: median / goal. pupils: rows in the table (400 pupils, each name typed in up to\n"
        "three ways). The core line is the reading and summing alone, inside the first figure.");
}
