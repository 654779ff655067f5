/*
 * Runs the program's registered benchmarks inside an offscreen QApplication and supplies the title
 * and legend printed around their figures; the exit code tells whether any failed.
 */
#include "offscreen_benchmarks.h"

int main(int argc, char** argv) {
    return testolet::bench::runOffscreenBenchmarks(
        argc, argv, "The answer log: the write at «Оценка» and the tab «Вопросы»",
        "ratio: median / goal. The append writes one journal entry and 10 answer lines under the\n"
        "lock, each file flushed, beside a log of 100 or of 1 000 000 answers. The tab figure "
        "runs\n"
        "from opening the folder to the figures in the table; the core line is the reading and\n"
        "the figures alone, inside it.");
}
