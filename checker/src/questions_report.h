#pragma once

#include <string>
#include <vector>

#include "quiz/class_results/class_answers.h"
#include "quiz/class_results/question_statistics.h"

namespace testolet::check {

// Each question's statistics as text for a terminal: the files read, one aligned row per
// question version, the flags with their reasons, the lines that could not be read and the
// files that could not be read. Control characters from the files are shown as symbols.
std::string questionsReportText(const quiz::ClassAnswers& answers,
                                const std::vector<quiz::QuestionStatistics>& questions);

// A text from a file made safe for a terminal: control characters (C0, DEL and C1) as the
// symbols that stand for them, so that none moves the cursor or recolours the screen.
std::string terminalText(const std::string& text);

}  // namespace testolet::check
