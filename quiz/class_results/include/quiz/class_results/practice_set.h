#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "quiz/class_results/question_statistics.h"
#include "quiz/questions/question_file.h"

namespace quiz {

// The questions of the set in folder that the answers counted got wrong most often, at most
// count of them, the most missed first: each picture once, with its right answer as the set's
// «Коды.txt» holds it now (a key mended since is taken mended); questions no longer in the set
// are left out. Throws as the trainer's reading of the question file.
std::vector<Question> hardestQuestions(const std::filesystem::path& folder,
                                       const std::vector<QuestionStatistics>& questions,
                                       std::size_t count);

// Makes a new set in target: the pictures (and their descriptions) copied from folder and a
// «Коды.txt» written by the question file writer, with the title given. Target must be a
// folder outside folder that is missing or empty; nothing of folder changes. Throws QuizError
// FileNotWritable with a Russian message naming what is wrong.
void writePracticeSet(const std::filesystem::path& folder, const std::filesystem::path& target,
                      const std::string& title, const std::vector<Question>& questions);

}  // namespace quiz
