// «Оценка» while another trainer holds the journal's lock for the whole wait: the window keeps
// handling its events. The figure is the longest pause of the event loop during the wait,
// against 50 ms.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "question_folder.h"
#include "quiz/journal/journal.h"
#include "quiz/storage/file_lock.h"
#include "quiz/text/file_path.h"
#include "trainer_session.h"
#include "window/control_names.h"

namespace controls = testolet::controls;

namespace {

constexpr double kStallGoalMs = 50;
constexpr QSize kDemoPicture(649, 257);

using Clock = std::chrono::steady_clock;

// The longest time between two ticks of a 1 ms timer while it lives.
class StallMeter {
  public:
    StallMeter() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed());
            clock_.restart();
        });
        clock_.start();
        timer_.start(1);
    }
    double longestMs() const { return static_cast<double>(longest_) / 1e6; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

void gradingUnderAHeldLock(benchmark::State& state) {
    const auto folder = testolet::bench::questionFolder(kDemoPicture, 100);
    const testolet::bench::TempFolder home("Данные ученика");
    testolet::bench::TrainerSession session(folder, quiz::pathIn(home.path(), "Ожидают записи"));
    const auto journal = quiz::pathIn(folder->path(), quiz::kJournalFileName);
    session.openWindow();
    session.dialogs().replies = {"1"};  // tests of one question
    session.press(controls::registerButton);
    double waitSeconds = 0;
    for (auto _ : state) {
        session.press(controls::nextButton);
        session.clickAnswer(1);
        session.settle();
        std::string reason;
        auto lock = quiz::FileLock::take(journal, {}, reason);
        if (!lock) {
            state.SkipWithError("the lock could not be taken for the run");
            break;
        }
        const std::size_t messages = session.dialogs().messages.size();
        const auto start = Clock::now();
        double stall = 0;
        {
            StallMeter meter;
            session.press(controls::nextButton);  // returns once the wait has run out
            stall = meter.longestMs();
        }
        waitSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        lock.reset();
        if (session.dialogs().messages.size() != messages + 1) {
            state.SkipWithError("the result was not kept on this computer with its message");
            break;
        }
        state.SetIterationTime(stall / 1e3);
        session.press(controls::newTestButton);
        session.dialogs().replies = {"1"};
        session.press(controls::registerButton);
    }
    state.counters["goal_ms"] = kStallGoalMs;
    state.counters["wait_s"] = benchmark::Counter(waitSeconds, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(gradingUnderAHeldLock)
    ->Name("Оценка under another trainer's lock: the longest event-loop stall of the 6 s wait")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
