#pragma once

#include <string>

#include "quiz/questions/question_file.h"

namespace quiz {

// Whether every character of the title and the picture names has a Windows-1251 byte.
bool fitsWindows1251(const QuestionSet& set);

// The bytes of a question file for set: formatQuestionFile's when Windows-1251 holds every
// character; otherwise the same lines in UTF-8 after a byte-order mark, which the trainer reads
// as well (a title with λ or Δ). Throws QuizError BadQuestionFile as formatQuestionFile does for
// everything else.
std::string formatQuestionFileInAnyEncoding(const QuestionSet& set);

}  // namespace quiz
