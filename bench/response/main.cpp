/*
 * Gives the shared offscreen runner the command line, a title and a legend for the printed
 * columns, and passes its result on as the exit code. No benchmark is named here: those written
 * with the BENCHMARK macro register themselves before main starts.
 */
#include "offscreen_benchmarks.h"

int main(int argc, char** argv) {
    // The legend is a single literal joined from adjacent pieces: a line breaks only where a
    // newline escape is written, and the last piece ends without one.
    return testolet::bench::runOffscreenBenchmarks(
        argc, argv, "Response of the window's handlers, from the event to the finished frame",
        "ratio: median / goal (one frame at 60 Hz). handler_ms: the handler alone, without the\n"
        "repaint; decode_ms: the same picture decoded alone, in the same run; paints: paint\n"
        "events per action. The picture's decode and its hash for the answer log are done\n"
        "ahead, on a worker thread. «Результаты» runs to the frame that shows the panel with\n"
        "the journal's first lines (a long journal's rest goes in after it, in slices of half a\n"
        "frame); a journal over 256 KiB (the 10 000 and the million lines) is read off the\n"
        "window's thread, and that frame shows the panel alone. Against one frame up to 10 000\n"
        "lines and in proportion beyond. «until the last line is listed» runs on until the list\n"
        "holds the whole journal, the read included; beside it, its floor: the same journal read\n"
        "and put into a bare plain text document in one piece (Qt's document takes 2-5 µs a line,\n"
        "more as it grows). The rest is the frames drawn between the slices, most of it Fusion's\n"
        "scroll bar, whose lines and rectangles Qt fills on its thread pool.");
}
