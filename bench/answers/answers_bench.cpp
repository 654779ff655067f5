// The answer log: the write of a graded test at «Оценка» (its journal entry and its answers
// under one lock, both flushed), and the tab «Вопросы» of the results window on a school year
// of a big school: 1 000 000 logged answers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <fstream>

#include "journal_lines.h"
#include "quiz/class_results/class_answers.h"
#include "quiz/class_results/question_statistics.h"
#include "quiz/journal/answer_log.h"
#include "results/questions_tab.h"
#include "results/results_window.h"
#include "temp_folder.h"

namespace {

constexpr int kYearOfAnswers = 1000000;
constexpr int kQuestions = 100;
constexpr int kAnswersPerTest = 10;
constexpr double kAppendGoalMs = 16;
constexpr double kTabGoalMs = 2000;

// Builds one logged answer from its two numbers alone, so every run measures the same data. Test
// 7, place 1 gives pupil 7 in class 5А, the date 8.1.2026, the time 15:17:00 and question index
// 62, which is "Вопрос 63.png". Days stay within 1 to 28, so each date exists in every month, and
// minutes within 10 to 59, so they need no zero in front.
quiz::AnsweredQuestion answerOf(int test, int place) {
    const int pupil = test % 1200;
    // Neither 7 nor 13 shares a factor with 100: the ten places of a test get ten different
    // questions, and any 100 tests in a row bring each place through all 100.
    const int question = (test * 7 + place * 13) % kQuestions;
    return {std::to_string(1 + test % 28) + "." + std::to_string(1 + test / 28 % 12) + ".2026",
            std::to_string(8 + test % 8) + ":" + std::to_string(10 + test % 50) + ":00",
            "Ученик " + std::to_string(pupil) + " " + std::to_string(5 + pupil % 7) + "А",
            "Физика, 9 класс",
            place,
            "Вопрос " + std::to_string(question + 1) + ".png",
            "00112233aabbcc" + std::to_string(10 + question % 90),
            1 + question % 4,
            1 + (test + place) % 4,
            test % 9 == 0,
            5.0 + (test + place) % 40};
}

// A log of `answers` answers, tests of kAnswersPerTest each.
void writeLog(const std::filesystem::path& folder, int answers) {
    // Binary mode keeps line ends exactly as answerLogLine gives them, on every platform.
    std::ofstream out(folder / quiz::kAnswerLogFileName, std::ios::binary);
    // The UTF-8 byte order mark and the header come once, ahead of all the answers.
    out << "\xEF\xBB\xBF" << quiz::answerLogHeader();
    for (int i = 0; i < answers; ++i) {
        // The running number splits into test and place, with places counted from 1: i = 23 is
        // place 4 of test 2.
        out << quiz::answerLogLine(answerOf(i / kAnswersPerTest, 1 + i % kAnswersPerTest));
    }
}

// The folder of the full year's log, shared by the benchmarks that only read it. It is made on the
// first call, ahead of the caller's timed loop, and lives until the program ends; a benchmark that
// wrote into it would change the data of those after it.
const std::filesystem::path& yearFolder() {
    static testolet::testing::TempFolder folder("testolet-bench-answers");
    // The comma expression makes the writing part of a static's initialization, so the million
    // answers are written once however often the function is called. The folder is declared first
    // because its path is needed here.
    static const bool written = (writeLog(folder.path(), kYearOfAnswers), true);
    (void)written;
    return folder.path();
}

// Times the journal entry and the ten answers together. The log starts with state.range(0) answers
// and each iteration adds ten more, since the same test is appended again and again to the same
// folder.
void appendGradedTest(benchmark::State& state) {
    testolet::testing::TempFolder folder("testolet-bench-graded");
    testolet::bench::writeJournal(folder.path(), 100);
    writeLog(folder.path(), static_cast<int>(state.range(0)));
    std::vector<quiz::AnsweredQuestion> answers;
    for (int place = 1; place <= kAnswersPerTest; ++place) {
        answers.push_back(answerOf(7, place));
    }
    const std::string entry =
        "Сидорова Аня 9Б : вопросов - 10(верно -7) - оценка 4  (20.12.2026  9:05:07)";
    for (auto _ : state) {
        quiz::appendGradedTest(folder.path(), entry, answers);
    }
    state.counters["goal_ms"] = kAppendGoalMs;
}

// The answers of one test after a log of state.range(0) answers, under the journal's lock and
// flushed. The few appends of a run leave the log's size all but what it was.
void appendAnswersByLog(benchmark::State& state) {
    testolet::testing::TempFolder folder("testolet-bench-log-growth");
    testolet::bench::writeJournal(folder.path(), 100);
    const auto logged = static_cast<int>(state.range(0));
    writeLog(folder.path(), logged);
    std::vector<quiz::AnsweredQuestion> answers;
    for (int place = 1; place <= kAnswersPerTest; ++place) {
        // Continues where writeLog stopped: 100 logged answers are tests 0 to 9, so the appended
        // one is test 10.
        answers.push_back(answerOf(logged / kAnswersPerTest, place));
    }
    // The first flush also writes out the freshly written log itself: not timed.
    quiz::appendAnswerLog(folder.path(), answers);
    for (auto _ : state) {
        quiz::appendAnswerLog(folder.path(), answers);
    }
    state.counters["goal_ms"] = kAppendGoalMs;
    // The "size" counter sends the case to the growth table, where the three log sizes stand under
    // one name.
    state.counters["size"] = logged;
}

// Times the whole way a user waits: building the window, opening the folder and waiting for the
// tab. The clock stops before the questions are counted and before the window is destroyed at the
// end of the iteration, so neither is part of the figure.
void openQuestionsTab(benchmark::State& state) {
    const std::filesystem::path& folder = yearFolder();
    std::size_t questions = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        testolet::results::ResultsWindow window;
        window.openFolder(folder);
        auto* tab = window.findChild<testolet::results::QuestionsTab*>("questionsTab");
        tab->waitUntilShown();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        questions = tab->shownQuestions().size();
    }
    state.counters["goal_ms"] = kTabGoalMs;
    state.counters["questions"] = static_cast<double>(questions);
}

// The same log read and worked out without a window. Set beside the tab's figure, it shows how
// much of that time is the core's; it states no goal and so is never counted as missed.
void readAndWorkOut(benchmark::State& state) {
    const std::filesystem::path& folder = yearFolder();
    for (auto _ : state) {
        const quiz::ClassAnswers answers = quiz::readClassAnswers(folder);
        const auto questions = quiz::questionStatistics(answers.answers);
        // Keeps the optimizer from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(questions.data());
    }
}

}  // namespace

// The two log sizes are registered under separate names and set no "size" counter, so each gets
// its own line in the table of figures.
BENCHMARK(appendGradedTest)
    ->Name("answers/appendGradedTest: entry and 10 answers, locked, flushed; log of 100")
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(appendGradedTest)
    ->Name("answers/appendGradedTest: entry and 10 answers, locked, flushed; log of 1000000")
    ->Arg(kYearOfAnswers)
    ->Unit(benchmark::kMillisecond);
// The fixed count of iterations bounds how far the log grows while it is measured: 20 appends add
// 200 answers. Each repetition calls the function anew with a freshly written log, and the median
// of the three is reported.
BENCHMARK(appendAnswersByLog)
    ->Name("answers/appendAnswerLog: one test's 10 answers, locked, flushed, by answers logged")
    ->Arg(100)
    ->Arg(10000)
    ->Arg(kYearOfAnswers)
    ->Iterations(20)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
// Manual time is what makes the library take the figure given to SetIterationTime instead of its
// own, which would include closing the window.
BENCHMARK(openQuestionsTab)
    ->Name("answers/questionsTab: 1000000 answers, until the figures are in the table")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(readAndWorkOut)
    ->Name("answers/core: read the log and work out each question's figures")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
