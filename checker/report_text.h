#pragma once

#include <filesystem>
#include <string>

#include "quiz/questions/set_check.h"

namespace testolet::check {

// One problem as a Russian line: where it is, the value and what is wrong.
std::string problemText(const quiz::Problem& problem);

// The information: the encoding, how the right answers spread over 1 to 4, the longest run.
std::string informationText(const quiz::SetCheck& check);

// One line: the title, the number of questions and the verdict.
std::string summaryLine(const quiz::SetCheck& check);

// The whole report: every problem, every notice, the information, then the summary line.
std::string reportText(const quiz::SetCheck& check);

// The problems of files that could not be read (the question file, a picture that is not a
// regular file, a description), one line each after "testolet-check: ", for standard error.
std::string unreadableFilesText(const quiz::SetCheck& check);
// "1 вопрос", "2 вопроса", "5 вопросов".
std::string countOf(int n, const char* one, const char* few, const char* many);

}  // namespace testolet::check
