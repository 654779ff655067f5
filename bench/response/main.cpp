#include <QApplication>

#include "benchmark_summary.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    return bench::runBenchmarks(
        argc, argv, "Response of the window's handlers, from the event to the finished frame",
        "ratio: median / goal (one frame at 60 Hz). handler_ms: the handler alone, without the\n"
        "repaint; decode_ms: the same picture decoded alone, in the same run; paints: paint\n"
        "events per action.");
}
