/*
 * Runs the registered benchmarks with their console output and afterwards prints a summary. Each
 * finished run passes through the reporter, which files it as a failure, as a case of a growth
 * table when it has a "size" counter, or as a figure. The tables are built from what was kept once
 * all the runs are over. The exit code is 2 for unknown arguments, with nothing run, 1 when a
 * benchmark failed and 0 otherwise; a missed goal alone doesn't change it.
 */
#include "benchmark_summary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "figure_table.h"
#include "growth_table.h"

namespace testolet::bench {
namespace {

constexpr const char* kGoalCounter = "goal_ms";
// A benchmark measured at several amounts of data states each amount with this counter; it is
// shown in a growth table instead of the table of figures.
constexpr const char* kSizeCounter = "size";

// Passes everything on to the console and keeps, per benchmark, its median run
// (or its only run when the benchmark is not repeated).
class SummaryReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed run has no usable time, so it is kept as text only and reaches neither
            // table. Each failed repetition adds its own line.
            if (run.error_occurred) {
                failed_.push_back(run.run_name.str() + ": " + run.error_message);
                continue;
            }
            // With three repetitions the library reports the three runs and then their aggregates.
            // The single runs fail the second test because repetitions is 3, and of the aggregates
            // only the median passes the first.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if ((median || single) && run.counters.contains(kSizeCounter)) {
                addGrowthCase(run);
            } else if (median || single) {
                const std::string name = run.run_name.str();
                // The map sorts by name, so order_ remembers the order of first appearance for
                // printing. A later run of the same name replaces the earlier one and keeps its
                // place.
                if (!medians_.contains(name)) {
                    order_.push_back(name);
                }
                medians_.insert_or_assign(name, run);
            }
        }
    }

    std::vector<Figure> figures() const {
        std::vector<Figure> figures;
        for (const std::string& name : order_) {
            figures.push_back(figureOf(medians_.at(name)));
        }
        return figures;
    }
    const std::vector<std::string>& failed() const { return failed_; }
    const std::vector<Growth>& growths() const { return growths_; }

  private:
    // Groups by the function name alone, without the arguments: the cases for 100 and 10000
    // answers of one benchmark become two rows of one table.
    void addGrowthCase(const Run& run) {
        const std::string& name = run.run_name.function_name;
        auto growth = std::find_if(growths_.begin(), growths_.end(),
                                   [&](const Growth& g) { return g.name == name; });
        if (growth == growths_.end()) {
            // Inserting can move the vector's elements, so the iterator it returns has to replace
            // the old one.
            growth = growths_.insert(growths_.end(), Growth{name, {}});
        }
        // The adjusted time is per iteration in the benchmark's own unit; dividing by the units in
        // a second gives seconds, so 16 ms becomes 0.016.
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        GrowthCase growthCase{run.counters.at(kSizeCounter).value, seconds, std::nullopt};
        if (const auto goal = run.counters.find(kGoalCounter); goal != run.counters.end()) {
            growthCase.goalSeconds = goal->second.value / 1e3;
        }
        growth->cases.push_back(growthCase);
    }

    static Figure figureOf(const Run& run) {
        Figure figure;
        figure.name = run.run_name.function_name;
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // A figure with a goal is shown in milliseconds even when it is tiny, to share the unit of
        // its goal: 0.0004 s is 0.4 ms with a goal and 400 µs without.
        const bool wide = seconds >= 1e-3 || run.counters.contains(kGoalCounter);
        figure.unit = wide ? "ms" : "µs";
        const double scale = wide ? 1e3 : 1e6;
        figure.value = seconds * scale;
        for (const auto& [counter, value] : run.counters) {
            if (counter == kGoalCounter) {
                figure.limit = value.value * scale / 1e3;
            } else {
                // Every counter but the goal is added to the note as name=value with three
                // significant digits, separated by commas. One longer than 63 bytes is cut off.
                char text[64];
                std::snprintf(text, sizeof text, "%s%s=%.3g", figure.note.empty() ? "" : ", ",
                              counter.c_str(), static_cast<double>(value.value));
                figure.note += text;
            }
        }
        return figure;
    }

    std::vector<std::string> order_;
    std::map<std::string, Run> medians_;
    std::vector<std::string> failed_;
    std::vector<Growth> growths_;
};

}  // namespace

int runBenchmarks(int argc, char** argv, const std::string& title, const std::string& legend) {
    // Initialize removes the flags it knows from argv, so whatever is left for the next check is
    // unknown.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printFigures(title, reporter.figures(), legend);
    printGrowth(reporter.growths());
    for (const std::string& failure : reporter.failed()) {
        std::printf("FAILED %s\n", failure.c_str());
    }
    return reporter.failed().empty() ? 0 : 1;
}

}  // namespace testolet::bench
