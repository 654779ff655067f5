// The time of each handler of the window, from the event to the end of the frame it causes,
// against the 16 ms of one frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImageReader>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "qt_bridge/qt_path.h"
#include "question_folder.h"
#include "quiz/journal/journal.h"
#include "quiz/storage/set_names.h"
#include "trainer_session.h"
#include "window/control_names.h"
#include "window/list_filling.h"
#include "window/trainer_window.h"

namespace controls = testolet::controls;

namespace {

constexpr double kFrameMs = 16;
// «Результаты»: one frame up to a journal of 10 000 lines; beyond, no more than in proportion.
constexpr int kJournalLinesInAFrame = 10000;
double journalGoalMs(int lines) {
    return kFrameMs * std::max(1.0, static_cast<double>(lines) / kJournalLinesInAFrame);
}
constexpr QSize kDemoPicture(649, 257);
constexpr QSize kLargePicture(2000, 1500);
constexpr QSize kPhotoPicture(4000, 3000);

using Clock = std::chrono::steady_clock;

// Times what one handler costs: the action and the frame it leads to.
class HandlerTimer {
  public:
    HandlerTimer(benchmark::State& state, testolet::bench::TrainerSession& session)
        : state_(state), session_(session), paintsBefore_(session.paintEvents()) {}

    // Up to the end of the frame the action causes; with frameOnly, not a moment longer, where
    // the action leaves work queued for after its frame.
    template <class Action>
    void time(Action&& action, bool frameOnly = false) {
        const auto start = Clock::now();
        action();
        const auto handled = Clock::now();
        if (frameOnly) {
            session_.drawFrame();
        } else {
            session_.settle();
        }
        const auto drawn = Clock::now();
        handlerSeconds_ += std::chrono::duration<double>(handled - start).count();
        state_.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
    }

    // States the goal and the handler's own share, and fails the run if the window complained.
    void finish(std::optional<double> goalMs) {
        using benchmark::Counter;
        if (goalMs) {
            state_.counters["goal_ms"] = *goalMs;
        }
        state_.counters["handler_ms"] = Counter(handlerSeconds_ * 1e3, Counter::kAvgIterations);
        state_.counters["paints"] = Counter(
            static_cast<double>(session_.paintEvents() - paintsBefore_), Counter::kAvgIterations);
        if (!session_.dialogs().messages.empty()) {
            state_.SkipWithError("the window showed a message; the run is not what was meant");
        }
    }

  private:
    benchmark::State& state_;
    testolet::bench::TrainerSession& session_;
    long paintsBefore_;
    double handlerSeconds_ = 0;
};

// Brings the session to a shown question awaiting its answer, starting a new test after the
// last one.
void askNextQuestion(testolet::bench::TrainerSession& session) {
    if (session.gradeIsNext()) {
        session.press(controls::nextButton);
        session.press(controls::newTestButton);
        session.press(controls::registerButton);
    }
    session.press(controls::nextButton);
    session.settle();
}

void registration(benchmark::State& state) {
    testolet::bench::TrainerSession session(testolet::bench::questionFolder(kDemoPicture));
    HandlerTimer timer(state, session);
    for (auto _ : state) {
        session.openWindow();
        timer.time([&] { session.press(controls::registerButton); });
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

// «Вопрос» as the pupil meets it: the question before was read long enough for its successor's
// picture to be decoded ahead, as it is on any real reading; the first question of a test too
// is decoded ahead, from «Регистрация» on.
void nextQuestion(benchmark::State& state, QSize picture) {
    const auto folder = testolet::bench::sharedQuestionFolder(picture);
    const QString picturePath = testolet::qtPath(folder->path() / testolet::bench::kPictureFile);
    testolet::bench::TrainerSession session(folder);
    session.openWindow();
    session.press(controls::registerButton);
    session.settle();
    HandlerTimer timer(state, session);
    double decoding = 0;
    for (auto _ : state) {
        if (session.gradeIsNext()) {
            session.press(controls::nextButton);
            session.press(controls::newTestButton);
            session.press(controls::registerButton);
            session.settle();
        }
        session.waitForPrefetch();
        decoding += decodeSeconds(picturePath);
        timer.time([&] { session.press(controls::nextButton); });
        session.clickAnswer(1);
        session.settle();
    }
    timer.finish(kFrameMs);
    state.counters["decode_ms"] =
        benchmark::Counter(decoding * 1e3, benchmark::Counter::kAvgIterations);
}

// A picture of tenths / 10 million pixels, 4 : 3.
QSize pictureOf(std::int64_t tenthsOfMpx) {
    const double pixels = static_cast<double>(tenthsOfMpx) * 1e5;
    const int height = static_cast<int>(std::lround(std::sqrt(pixels * 3 / 4)));
    return {height * 4 / 3, height};
}

void nextQuestionByPixels(benchmark::State& state) {
    nextQuestion(state, pictureOf(state.range(0)));
    state.counters["size"] = static_cast<double>(state.range(0)) / 10;
}

// The decode alone, which the window does ahead, off the thread that draws.
void decodeByPixels(benchmark::State& state) {
    const auto folder = testolet::bench::sharedQuestionFolder(pictureOf(state.range(0)));
    const QString path = testolet::qtPath(folder->path() / testolet::bench::kPictureFile);
    for (auto _ : state) {
        state.SetIterationTime(decodeSeconds(path));
    }
    state.counters["size"] = static_cast<double>(state.range(0)) / 10;
}

void registrationByQuestions(benchmark::State& state) {
    const auto questions = static_cast<int>(state.range(0));
    testolet::bench::TrainerSession session(
        testolet::bench::sharedQuestionFolder(kDemoPicture, 0, questions));
    HandlerTimer timer(state, session);
    for (auto _ : state) {
        session.openWindow();
        timer.time([&] { session.press(controls::registerButton); });
        session.waitForPrefetch();
    }
    state.counters["size"] = questions;
}

// The window built on the set, its question file read, shown and drawn.
void openWindowByQuestions(benchmark::State& state) {
    const auto questions = static_cast<int>(state.range(0));
    testolet::bench::TrainerSession session(
        testolet::bench::sharedQuestionFolder(kDemoPicture, 0, questions));
    for (auto _ : state) {
        const auto start = Clock::now();
        session.openWindow();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["size"] = questions;
}

void answerClick(benchmark::State& state) {
    testolet::bench::TrainerSession session(testolet::bench::questionFolder(kDemoPicture));
    session.openWindow();
    session.press(controls::registerButton);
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
    testolet::bench::TrainerSession session(testolet::bench::questionFolder(kDemoPicture));
    session.openWindow();
    session.press(controls::registerButton);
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
void grading(benchmark::State& state, bool growth) {
    const auto lines = static_cast<int>(state.range(0));
    testolet::bench::TrainerSession session(
        testolet::bench::sharedQuestionFolder(kDemoPicture, lines));
    session.openWindow();
    session.dialogs().replies = {"1"};  // tests of one question
    session.press(controls::registerButton);
    HandlerTimer timer(state, session);
    for (auto _ : state) {
        session.press(controls::nextButton);
        session.clickAnswer(1);
        session.settle();
        timer.time([&] { session.press(controls::nextButton); });
        session.press(controls::newTestButton);
        session.dialogs().replies = {"1"};
        session.press(controls::registerButton);
    }
    timer.finish(kFrameMs);
    if (growth) {
        state.counters["size"] = lines;
    }
}

void openResults(benchmark::State& state, bool growth) {
    const auto lines = static_cast<int>(state.range(0));
    testolet::bench::TrainerSession session(
        testolet::bench::sharedQuestionFolder(kDemoPicture, lines));
    session.openWindow();
    HandlerTimer timer(state, session);
    for (auto _ : state) {
        // A long journal's later lines go into the list after this frame; one over 256 KiB is
        // read after it as well, off the window's thread.
        timer.time([&] { session.press(controls::resultsButton); }, /*frameOnly=*/true);
        session.press(controls::closeResultsButton);
        session.settle();
    }
    timer.finish(journalGoalMs(lines));
    if (growth) {
        state.counters["size"] = lines;
    }
}

// «Результаты» until the journal's last line is in the list, the window drawing its frames and
// answering meanwhile: the list holds one block a line and the empty one after the last. It has
// no goal of one frame: Qt's text document alone takes 2-5 µs a line (the floor beside it), so
// what it shows is how the cost grows against that floor's.
void openResultsFilled(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    testolet::bench::TrainerSession session(
        testolet::bench::sharedQuestionFolder(kDemoPicture, lines));
    session.openWindow();
    const auto* list = session.window().findChild<QPlainTextEdit*>(controls::resultsText);
    HandlerTimer timer(state, session);
    for (auto _ : state) {
        timer.time([&] {
            session.press(controls::resultsButton);
            while (list->document()->blockCount() <= lines) {
                QApplication::processEvents();
            }
        });
        session.press(controls::closeResultsButton);
        session.settle();
    }
    timer.finish(std::nullopt);
    state.counters["size"] = lines;
}

// The floor of the above in any list of Qt's: the same journal read by the core, turned into
// the list's text and put into a plain text document in one piece, with no window, no frames
// and nothing else to answer meanwhile.
void journalIntoBareDocument(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    const auto folder = testolet::bench::sharedQuestionFolder(kDemoPicture, lines);
    const auto journal = folder->path() / quiz::kJournalFileName;
    for (auto _ : state) {
        const auto start = Clock::now();
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        document.setUndoRedoEnabled(false);
        QTextCursor(&document).insertText(testolet::listText(quiz::readJournalFile(journal)));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (document.blockCount() <= lines) {
            state.SkipWithError("the document did not take the whole journal");
        }
    }
    state.counters["size"] = lines;
}

// The journal sizes of the growth tables, the same for every action that meets the journal.
void byJournalLines(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(10000)->Arg(1000000)->UseManualTime()->Repetitions(3)->Unit(
        benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(registration)
    ->Name("Регистрация: 100 questions, count prompt scripted")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextQuestion, demo, kDemoPicture)
    ->Name("Вопрос: 649×257 PNG")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextQuestion, large, kLargePicture)
    ->Name("Вопрос: 2000×1500 PNG")
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextQuestion, photo, kPhotoPicture)
    ->Name("Вопрос: 4000×3000 PNG")
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(answerClick)->Name("answer click")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(hover)->Name("hover over an answer")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(grading, figure, false)
    ->Name("Оценка: grade, lock, write and flush the journal entry (local disk)")
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(grading, figure, false)
    ->Name("Оценка: the same with a journal of 10000 lines")
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openResults, figure, false)
    ->Name("Результаты: journal of 10000 lines")
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// How each cost grows with its data: three repetitions of each case are enough to see a ratio.
BENCHMARK(openWindowByQuestions)
    ->Name("the window opened and drawn, by questions in the set")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(registrationByQuestions)
    ->Name("Регистрация, by questions in the set")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(nextQuestionByPixels)
    ->Name("Вопрос, by the picture's size in Mpx (decoded ahead)")
    ->Arg(2)
    ->Arg(20)
    ->Arg(120)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(decodeByPixels)
    ->Name("the picture's decode alone, done ahead on a worker thread, by Mpx")
    ->Arg(2)
    ->Arg(20)
    ->Arg(120)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(grading, growth, true)
    ->Name("Оценка, by lines in the journal")
    ->Apply(byJournalLines);
BENCHMARK_CAPTURE(openResults, growth, true)
    ->Name("Результаты, by lines in the journal")
    ->Apply(byJournalLines);
BENCHMARK(openResultsFilled)
    ->Name("Результаты until the last line is listed, by lines in the journal")
    ->Apply(byJournalLines);
BENCHMARK(journalIntoBareDocument)
    ->Name("the same journal read into a bare plain text document in one piece, by lines")
    ->Apply(byJournalLines);
