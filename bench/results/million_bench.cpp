// The teacher's results window on a million results: the folder read on its own thread until
// the table is shown, a keystroke in «Найти» until the table is drawn again, and clearing it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>
#include <chrono>
#include <memory>

#include "offscreen_benchmarks.h"
#include "results/results_window.h"
#include "school_folder.h"
#include "temp_folder.h"

namespace {

constexpr int kResults = 1000000;
// Goals in milliseconds. They are only passed on as the goal_ms counter; no benchmark here stops
// or fails when one is missed.
constexpr double kTableGoalMs = 3000;
constexpr double kKeystrokeGoalMs = 100;

// Both statics are initialised on the first call, so whichever benchmark comes first pays for the
// writing, before its timed loop. The comma expression gives the void call a value, which lets a
// static run it just once; folder must stay declared above it, as the writing needs its path.
const std::filesystem::path& classFolder() {
    static testolet::testing::TempFolder folder("testolet-bench-million");
    static const bool written = (testolet::bench::writeSchoolFolder(folder.path(), kResults), true);
    (void)written;
    return folder.path();
}

// Notes the next paint of the pupils' table.
class PaintWatch : public QObject {
  public:
    bool painted = false;
    // A filter sees the event before the viewport does. The base class answers false, so the paint
    // still reaches the table and is really drawn.
    bool eventFilter(QObject* watched, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

// Returns after the processEvents call that delivered the paint, so the drawing itself is inside
// the measured time. With no repaint pending it would wait for ever: the caller has to cause one.
void untilPainted(QTableView* table, PaintWatch& watch) {
    while (!watch.painted) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    (void)table;
}

// One window on the folder, shown, for the keystrokes.
testolet::results::ResultsWindow& openWindow() {
    // The window is kept until the process ends. The keystroke and clearing benchmarks share it,
    // and its loading stays out of their times because they fetch it before their loops.
    static auto* window = [] {
        auto* opened = new testolet::results::ResultsWindow;
        opened->openFolder(classFolder());
        opened->show();
        QApplication::processEvents();
        return opened;
    }();
    return *window;
}

void openInBackground(benchmark::State& state) {
    const std::filesystem::path& folder = classFolder();
    for (auto _ : state) {
        // The clock starts before the constructor, so building the window counts towards the
        // figure as well as the reading.
        const auto start = std::chrono::steady_clock::now();
        testolet::results::ResultsWindow window;
        window.show();
        window.openFolderInBackground(folder);
        while (window.isLoading()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        auto* table = window.findChild<QTableView*>(QStringLiteral("pupilTable"));
        // Watched only from here on, so that paints of the table during loading do not end the
        // measurement. The filled table may have been drawn already, hence the explicit update():
        // it guarantees one more paint to wait for.
        PaintWatch watch;
        table->viewport()->installEventFilter(&watch);
        table->viewport()->update();
        untilPainted(table, watch);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // SetIterationTime takes seconds, which duration<double> counts in; the unit set at
        // registration turns them into milliseconds.
        state.SetIterationTime(elapsed.count());
        table->viewport()->removeEventFilter(&watch);
    }
    state.counters["goal_ms"] = kTableGoalMs;
}

// «Кузнецов» typed a letter at a time, then cleared: each iteration one step.
void typeInFilter(benchmark::State& state, bool clearing) {
    testolet::results::ResultsWindow& window = openWindow();
    auto* filter = window.findChild<QLineEdit*>(QStringLiteral("filterEdit"));
    auto* table = window.findChild<QTableView*>(QStringLiteral("pupilTable"));
    const QString word = QStringLiteral("кузнецов 7");
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The word has ten characters, so typed = 0 gives «к», typed = 7 gives «кузнецов» and
        // typed = 9 the whole text; a further step would begin again at «к».
        const QString next = clearing ? QString() : word.left(typed % word.size() + 1);
        // The text is put back before each clearing, since setting an empty field to empty changes
        // nothing and would bring no repaint.
        if (clearing) {
            filter->setText(word);
        }
        // Handles the repaint left over from the preparation before the watch is installed;
        // otherwise it could be taken for the answer to the timed keystroke.
        QApplication::processEvents();
        PaintWatch watch;
        table->viewport()->installEventFilter(&watch);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        filter->setText(next);
        untilPainted(table, watch);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        table->viewport()->removeEventFilter(&watch);
        ++typed;
    }
    state.counters["goal_ms"] = kKeystrokeGoalMs;
    // Counted once, after the loop, so it tells the rows left by the last step and not an average.
    state.counters["pupils"] = table->model()->rowCount();
}

void keystroke(benchmark::State& state) {
    typeInFilter(state, false);
}
void clearFilter(benchmark::State& state) {
    typeInFilter(state, true);
}

}  // namespace

BENCHMARK(openInBackground)
    ->Name("results/million: 1 000 000 results read on their thread until the table is shown")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
// Ten iterations go once through the ten beginnings of the word, so the pupils counter belongs to
// the full «кузнецов 7».
BENCHMARK(keystroke)
    ->Name("results/million: a keystroke in «Найти» until the table is drawn")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK(clearFilter)
    ->Name("results/million: clearing «Найти» until the table is drawn")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv) {
    return testolet::bench::runOffscreenBenchmarks(
        argc, argv, "The teacher's results window on a million results",
        "ratio: median / goal. pupils: rows left by the last keystroke. The folder is a school\n"
        "of 840 pupils over four years, names typed as pupils type them, slips of a letter too.");
}
