#pragma once

#include <string>

#include "quiz/questions/set_check.h"

namespace testolet::check {

// The whole report: every problem, every notice, the information, then the summary line, in
// the core's words (quiz/questions/problem_text.h).
std::string reportText(const quiz::SetCheck& check);

// The problems of files that could not be read (the question file, a picture that is not a
// regular file, a description), one line each after "testolet-check: ", for standard error.
std::string unreadableFilesText(const quiz::SetCheck& check);

}  // namespace testolet::check
