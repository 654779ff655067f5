#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/pupil_summary.h"
#include "quiz/journal/answer_log.h"

namespace quiz {

// A line of a log or its archive that could not be read.
struct SkippedClassLine {
    std::string source;  // the file, as shown to the teacher
    SkippedLogLine line;
};

// Every answer logged in a set folder: the archives' logs oldest first, then the current one.
struct ClassAnswers {
    std::vector<std::string> sources;  // the files read
    std::vector<AnsweredQuestion> answers;
    std::vector<SkippedClassLine> skipped;
    std::vector<SourceFailure> failures;  // files that could not be read, and why
};

// Reads «Ответы.csv» of folder and every «Ответы до ….csv» in its «Архив журнала». Missing
// files are no failure; a folder that does not exist throws QuizError FileNotFound. Only reads.
ClassAnswers readClassAnswers(const std::filesystem::path& folder);

// The answers that pass the pupil table's filter: every word of its text in the pupil's name
// or class (as pupilKey compares), the test's date between its bounds.
std::vector<AnsweredQuestion> filteredAnswers(const std::vector<AnsweredQuestion>& answers,
                                              const RecordFilter& filter);
// The same without copies: pointers into answers, which must outlive them.
std::vector<const AnsweredQuestion*> answersPassing(const std::vector<AnsweredQuestion>& answers,
                                                    const RecordFilter& filter);

// The questions one pupil got wrong, most recent first: the answers under any of the pupil's
// names, and under any spelling pupilWordsKey makes one with them.
std::vector<AnsweredQuestion> wrongAnswersOf(const std::vector<AnsweredQuestion>& answers,
                                             const std::vector<std::string>& pupilNames);

}  // namespace quiz
