/*
 * Hands the command line, a title and the notes under the table to the shared offscreen runner,
 * whose result becomes the exit code.
 */
#include "offscreen_benchmarks.h"

int main(int argc, char** argv) {
    return testolet::bench::runOffscreenBenchmarks(
        argc, argv, "The teacher's results window on a school year of results",
        "ratio: median / goal. pupils: rows in the table (400 pupils, each name typed in up to\n"
        "three ways). The core line is the reading and summing alone, inside the first figure.");
}
