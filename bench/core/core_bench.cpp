// The quiz core alone: loading a full question file, shuffling it, reading a long journal.
#include <benchmark/benchmark.h>

#include "journal_lines.h"
#include "question_set.h"
#include "quiz/quiz.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace {

constexpr int kQuestions = 100;
constexpr int kJournalLines = 10000;

void loadQuestionFile(benchmark::State& state) {
    testolet::testing::TempFolder folder("testolet-bench-load");
    bench::writeQuestionFile(folder.path(), kQuestions, "Вопрос 1.png");
    testolet::testing::ScriptedDialogs dialogs;
    dialogs.preFilledWhenOutOfReplies = true;
    for (auto _ : state) {
        quiz::Quiz quiz(dialogs, folder.path());
        benchmark::DoNotOptimize(quiz.loadQuestionFile());
    }
}

void shuffleOrder(benchmark::State& state) {
    testolet::testing::TempFolder folder("testolet-bench-shuffle");
    bench::writeQuestionFile(folder.path(), kQuestions, "Вопрос 1.png");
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
    bench::writeJournal(folder.path(), kJournalLines);
    testolet::testing::ScriptedDialogs dialogs;
    dialogs.preFilledWhenOutOfReplies = true;
    quiz::Quiz quiz(dialogs, folder.path());
    for (auto _ : state) {
        const std::vector<std::string> entries = quiz.readJournal();
        benchmark::DoNotOptimize(entries.data());
    }
}

}  // namespace

BENCHMARK(loadQuestionFile)
    ->Name("core/loadQuestionFile: 100 questions")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(shuffleOrder)->Name("core/shuffleOrder: 100 questions")->Unit(benchmark::kMicrosecond);
BENCHMARK(readJournal)->Name("core/readJournal: 10000 lines")->Unit(benchmark::kMicrosecond);
