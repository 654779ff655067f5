#include <QApplication>

#include "benchmark_summary.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv,
                                "Response of the window's handlers, event to finished frame "
                                "(medians; handler_ms: the handler alone)");
}
