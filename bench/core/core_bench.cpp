// The quiz core alone: loading a full question file, shuffling it, reading a long journal,
// appending to the journal with its lock and flush.
#include <benchmark/benchmark.h>

#include "journal_lines.h"
#include "question_set.h"
#include "quiz/session/quiz.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace {

constexpr int kQuestions = 100;
constexpr int kJournalLines = 10000;

void loadQuestionFile(benchmark::State& state) {
    testolet::testing::TempFolder folder("testolet-bench-load");
    testolet::bench::writeQuestionFile(folder.path(), kQuestions, "Вопрос 1.png");
    testolet::testing::ScriptedDialogs dialogs;
    dialogs.preFilledWhenOutOfReplies = true;
    for (auto _ : state) {
        quiz::Quiz quiz(dialogs, folder.path());
        benchmark::DoNotOptimize(quiz.loadQuestionFile());
    }
}

void shuffleOrder(benchmark::State& state) {
    testolet::testing::TempFolder folder("testolet-bench-shuffle");
    testolet::bench::writeQuestionFile(folder.path(), kQuestions, "Вопрос 1.png");
    testolet::testing::ScriptedDialogs dialogs;
    dialogs.preFilledWhenOutOfReplies = true;
    quiz::Quiz quiz(dialogs, folder.path());
    quiz.loadQuestionFile();
    for (auto _ : state) {
        quiz.shuffleOrder();
        benchmark::DoNotOptimize(quiz.order(kQuestions));
    }
}

void readJournal(benchmark::State& state) {
    testolet::testing::TempFolder folder("testolet-bench-journal");
    testolet::bench::writeJournal(folder.path(), kJournalLines);
    testolet::testing::ScriptedDialogs dialogs;
    dialogs.preFilledWhenOutOfReplies = true;
    quiz::Quiz quiz(dialogs, folder.path());
    for (auto _ : state) {
        const std::vector<std::string> entries = quiz.readJournal();
        benchmark::DoNotOptimize(entries.data());
    }
}

// One graded test's entry: the journal's lock file, the entry in one write, the flush to the
// disk and the lock's release. The append reads only the journal's two ends, so a journal of a
// million lines costs what one of a hundred does.
void appendJournal(benchmark::State& state) {
    testolet::testing::TempFolder folder("testolet-bench-append");
    testolet::bench::writeJournalAtOnce(folder.path(), static_cast<int>(state.range(0)));
    testolet::testing::ScriptedDialogs dialogs;
    quiz::Quiz quiz(dialogs, folder.path());
    const std::string line =
        "Сидорова Аня 9Б : вопросов - 10(верно -7) - оценка 4  (20.12.2026  9:05:07)";
    for (auto _ : state) {
        quiz.appendJournal(line);
    }
}

}  // namespace

BENCHMARK(appendJournal)
    ->Name("core/appendJournal: locked, one write, flushed; journal of 100 lines")
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(appendJournal)
    ->Name("core/appendJournal: locked, one write, flushed; journal of 1000000 lines")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(loadQuestionFile)
    ->Name("core/loadQuestionFile: 100 questions")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(shuffleOrder)->Name("core/shuffleOrder: 100 questions")->Unit(benchmark::kMicrosecond);
BENCHMARK(readJournal)->Name("core/readJournal: 10000 lines")->Unit(benchmark::kMicrosecond);
