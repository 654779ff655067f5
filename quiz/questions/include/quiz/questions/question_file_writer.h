#pragma once

#include <string>

#include "quiz/questions/question_file.h"

namespace quiz {

// The bytes of a question file that parseQuestionFile reads back as set: Windows-1251, CR LF,
// the title quoted, then one line a question (picture name, comma, right answer). A picture
// name with a comma or with blanks at its ends is quoted. Throws QuizError BadQuestionFile,
// naming the question and the value, for what the trainer could not read back as it was given:
// more than 100 questions, a right answer outside 1 to 4, an empty picture name, a double quote
// or a control character (line ends, tabs) in the title or a name, a character that
// Windows-1251 lacks, or text whose Windows-1251 bytes would be read back as UTF-8.
std::string formatQuestionFile(const QuestionSet& set);

}  // namespace quiz
