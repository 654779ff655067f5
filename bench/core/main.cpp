/*
 * Runs the registered benchmarks directly, with no QApplication and no legend.
 */
#include "benchmark_summary.h"

int main(int argc, char** argv) {
    return testolet::bench::runBenchmarks(argc, argv,
                                          "The quiz core alone (medians; no goal of its own)");
}
