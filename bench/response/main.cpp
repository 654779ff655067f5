#include "offscreen_benchmarks.h"

int main(int argc, char** argv) {
    return bench::runOffscreenBenchmarks(
        argc, argv, "Response of the window's handlers, from the event to the finished frame",
        "ratio: median / goal (one frame at 60 Hz). handler_ms: the handler alone, without the\n"
        "repaint; decode_ms: the same picture decoded alone, in the same run; paints: paint\n"
        "events per action.");
}
