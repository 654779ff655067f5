// Start-up and peak memory of the trainer against the bare window, in whole-process runs that
// take turns, so that the noise of a busy machine falls on both alike.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "figure_table.h"
#include "process_run.h"
#include "statistics.h"

namespace {

constexpr double kStartupGoal = 1.25;
constexpr double kMemoryGoal = 1.25;

struct Options {
    std::filesystem::path baseline;
    std::filesystem::path trainer;
    std::filesystem::path folder = ".";
    int rounds = 30;
    int warmups = 3;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--baseline") {
            options.baseline = value;
        } else if (key == "--trainer") {
            options.trainer = value;
        } else if (key == "--folder") {
            options.folder = value;
        } else if (key == "--rounds") {
            options.rounds = std::atoi(value.c_str());
        } else if (key == "--warmups") {
            options.warmups = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options.baseline.empty() && !options.trainer.empty() &&
           options.rounds > 0;
}

struct Series {
    std::vector<double> firstFrame;
    std::vector<double> whole;
    std::vector<double> peak;

    void add(const bench::ProcessRun& run) {
        firstFrame.push_back(run.firstFrameMs);
        whole.push_back(run.wholeMs);
        peak.push_back(run.peakResidentMiB);
    }
};

bench::Figure versus(const std::string& name, const std::string& unit,
                     const std::vector<double>& trainer, const std::vector<double>& baseline,
                     std::optional<double> goal) {
    bench::Figure figure;
    figure.name = name;
    figure.unit = unit;
    figure.value = bench::median(trainer);
    figure.baseline = bench::median(baseline);
    figure.limit = goal;
    figure.limitIsRatio = true;
    return figure;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s --baseline PROGRAM --trainer PROGRAM [--folder DIR] "
                     "[--rounds N] [--warmups N]\n",
                     argv[0]);
        return 2;
    }
    Series baseline;
    Series trainer;
    for (int round = -options.warmups; round < options.rounds; ++round) {
        const bool baselineFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isBaseline = (turn == 0) == baselineFirst;
            const auto run =
                bench::runOnce(isBaseline ? options.baseline : options.trainer, options.folder);
            if (!run) {
                return 1;
            }
            if (round >= 0) {
                (isBaseline ? baseline : trainer).add(*run);
            }
        }
    }
    std::vector<bench::Figure> figures = {
        versus("start-up to the first frame", "ms", trainer.firstFrame, baseline.firstFrame,
               kStartupGoal),
        versus("peak resident memory", "MiB", trainer.peak, baseline.peak, kMemoryGoal),
        versus("whole process (start to exit)", "ms", trainer.whole, baseline.whole, std::nullopt),
    };
    figures[2].limitIsRatio = false;
    const std::string title = "Start-up, trainer on the demo set against the bare window (" +
                              std::to_string(options.rounds) +
                              " interleaved whole-process runs each, offscreen)";
    bench::printFigures(title, figures);
    return 0;
}
