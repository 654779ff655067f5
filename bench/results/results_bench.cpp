// The teacher's results window: opening a set folder with a school year of results, from the
// click to the pupils' table on the screen, and the reading and summing in the core alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTableView>
#include <chrono>
#include <map>
#include <memory>

#include "class_folder.h"
#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/pupil_summary.h"
#include "results/results_window.h"
#include "temp_folder.h"

namespace {

constexpr int kResults = 100000;
constexpr double kOpenGoalMs = 1000;
// A million results, a school's four years, have 3 s (as in the million benchmark).
constexpr int kMillion = 1000000;
constexpr double kMillionGoalMs = 3000;

// A set folder with that many results, written once for the whole run.
const std::filesystem::path& classFolder(int results = kResults) {
    static std::map<int, std::unique_ptr<testolet::testing::TempFolder>> written;
    auto& folder = written[results];
    if (!folder) {
        folder = std::make_unique<testolet::testing::TempFolder>("testolet-bench-results");
        testolet::bench::writeClassFolder(folder->path(), results);
    }
    return folder->path();
}

// Notes the first paint of the pupils' table.
class PaintWatch : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

void openFolder(benchmark::State& state, bool growth) {
    const auto results = growth ? static_cast<int>(state.range(0)) : kResults;
    const std::filesystem::path& folder = classFolder(results);
    std::size_t pupils = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        testolet::results::ResultsWindow window;
        window.openFolder(folder);
        auto* table = window.findChild<QTableView*>(QStringLiteral("pupilTable"));
        PaintWatch watch;
        table->viewport()->installEventFilter(&watch);
        window.show();
        while (!watch.painted) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        pupils = static_cast<std::size_t>(table->model()->rowCount());
        table->viewport()->removeEventFilter(&watch);
    }
    state.counters["goal_ms"] = results >= kMillion ? kMillionGoalMs : kOpenGoalMs;
    state.counters["pupils"] = static_cast<double>(pupils);
    if (growth) {
        state.counters["size"] = results;
    }
}

void readAndSummarise(benchmark::State& state) {
    const std::filesystem::path& folder = classFolder();
    for (auto _ : state) {
        const quiz::ClassJournal journal = quiz::readClassJournal(folder);
        const auto pupils = quiz::summarisePupils(journal.records);
        benchmark::DoNotOptimize(pupils.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(openFolder, figure, false)
    ->Name("results/openFolder: 100000 results, journal and 3 archives, until the table is shown")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(readAndSummarise)
    ->Name("results/core: read the 4 files and sum up by pupil")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// How opening grows with the results: three repetitions of each case are enough for a ratio.
BENCHMARK_CAPTURE(openFolder, growth, true)
    ->Name("results/openFolder, by results in the folder")
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);
