// The time of each handler of the window, from the event to the end of the frame it causes,
// against the 16 ms of one frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <QImageReader>
#include <chrono>

#include "question_folder.h"
#include "trainer_session.h"

namespace {

constexpr double kFrameMs = 16;
constexpr double kLongJournalGoalMs = 100;
constexpr QSize kDemoPicture(649, 257);
constexpr QSize kLargePicture(2000, 1500);

using Clock = std::chrono::steady_clock;

// Times what one handler costs: the action and the frame it leads to.
class HandlerTimer {
  public:
    HandlerTimer(benchmark::State& state, bench::TrainerSession& session)
        : state_(state), session_(session), paintsBefore_(session.paintEvents()) {}

    template <class Action>
    void time(Action&& action) {
        const auto start = Clock::now();
        action();
        const auto handled = Clock::now();
        session_.settle();
        const auto drawn = Clock::now();
        handlerSeconds_ += std::chrono::duration<double>(handled - start).count();
        state_.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
    }

    // States the goal and the handler's own share, and fails the run if the window complained.
    void finish(double goalMs) {
        using benchmark::Counter;
        state_.counters["goal_ms"] = goalMs;
        state_.counters["handler_ms"] = Counter(handlerSeconds_ * 1e3, Counter::kAvgIterations);
        state_.counters["paints"] = Counter(
            static_cast<double>(session_.paintEvents() - paintsBefore_), Counter::kAvgIterations);
        if (!session_.dialogs().messages.empty()) {
            state_.SkipWithError("the window showed a message; the run is not what was meant");
        }
    }

  private:
    benchmark::State& state_;
    bench::TrainerSession& session_;
    long paintsBefore_;
    double handlerSeconds_ = 0;
};

// Brings the session to a shown question awaiting its answer, starting a new test after the
// last one.
void askNextQuestion(bench::TrainerSession& session) {
    if (session.gradeIsNext()) {
        session.press("Command4");
        session.press("Command5");
        session.press("Command1");
    }
    session.press("Command4");
    session.settle();
}

void registration(benchmark::State& state) {
    bench::TrainerSession session(bench::questionFolder(kDemoPicture));
    HandlerTimer timer(state, session);
    for (auto _ : state) {
        session.openWindow();
        timer.time([&] { session.press("Command1"); });
    }
    timer.finish(kFrameMs);
}

// How long the picture alone takes to decode, outside the window: the floor of "Вопрос".
double decodeSeconds(const QString& path) {
    const auto start = Clock::now();
    const QImage image = QImageReader(path).read();
    benchmark::DoNotOptimize(image.constBits());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void nextQuestion(benchmark::State& state, QSize picture) {
    const auto folder = bench::questionFolder(picture);
    const QString picturePath =
        QString::fromStdString((folder->path() / bench::kPictureFile).string());
    bench::TrainerSession session(folder);
    session.openWindow();
    session.press("Command1");
    session.settle();
    HandlerTimer timer(state, session);
    double decoding = 0;
    for (auto _ : state) {
        decoding += decodeSeconds(picturePath);
        if (session.gradeIsNext()) {
            session.press("Command4");
            session.press("Command5");
            session.press("Command1");
            session.settle();
        }
        timer.time([&] { session.press("Command4"); });
        session.clickAnswer(1);
        session.settle();
    }
    timer.finish(kFrameMs);
    state.counters["decode_ms"] =
        benchmark::Counter(decoding * 1e3, benchmark::Counter::kAvgIterations);
}

void answerClick(benchmark::State& state) {
    bench::TrainerSession session(bench::questionFolder(kDemoPicture));
    session.openWindow();
    session.press("Command1");
    HandlerTimer timer(state, session);
    int k = 0;
    for (auto _ : state) {
        askNextQuestion(session);
        k = k % 4 + 1;
        timer.time([&] { session.clickAnswer(k); });
    }
    timer.finish(kFrameMs);
}

void hover(benchmark::State& state) {
    bench::TrainerSession session(bench::questionFolder(kDemoPicture));
    session.openWindow();
    session.press("Command1");
    askNextQuestion(session);
    HandlerTimer timer(state, session);
    int k = 0;
    for (auto _ : state) {
        k = k % 4 + 1;
        timer.time([&] { session.hoverAnswer(k); });
    }
    timer.finish(kFrameMs);
}

// «Оценка»: grading, then the journal's lock, the entry's one write and its flush to the disk.
// The journal lies in the system's temporary folder on the local disk and grows by one entry a
// test, starting from journalLines entries.
void grading(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    bench::TrainerSession session(bench::questionFolder(kDemoPicture, lines));
    session.openWindow();
    session.dialogs().replies = {"1"};  // tests of one question
    session.press("Command1");
    HandlerTimer timer(state, session);
    for (auto _ : state) {
        session.press("Command4");
        session.clickAnswer(1);
        session.settle();
        timer.time([&] { session.press("Command4"); });
        session.press("Command5");
        session.dialogs().replies = {"1"};
        session.press("Command1");
    }
    timer.finish(kFrameMs);
}

void openResults(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    bench::TrainerSession session(bench::questionFolder(kDemoPicture, lines));
    session.openWindow();
    HandlerTimer timer(state, session);
    for (auto _ : state) {
        timer.time([&] { session.press("Command2"); });
        session.press("Command9");
        session.settle();
    }
    timer.finish(lines > 1000 ? kLongJournalGoalMs : kFrameMs);
}

}  // namespace

BENCHMARK(registration)
    ->Name("Регистрация: 100 questions, count prompt scripted")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextQuestion, demo, kDemoPicture)
    ->Name("Вопрос: 649×257 PNG")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextQuestion, large, kLargePicture)
    ->Name("Вопрос: 2000×1500 PNG")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(answerClick)->Name("answer click")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(hover)->Name("hover over an answer")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(grading)
    ->Name("Оценка: grade, lock, write and flush the journal entry (local disk)")
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(grading)
    ->Name("Оценка: the same with a journal of 10000 lines")
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(openResults)
    ->Name("Результаты: journal of 10000 lines")
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
