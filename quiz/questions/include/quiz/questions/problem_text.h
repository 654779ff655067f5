#pragma once

#include <string>

#include "quiz/questions/question_reading.h"
#include "quiz/questions/set_check.h"

namespace quiz {

// The Russian wording of a question set's problems, in one place: the trainer's refusal of a
// question file and the set check's lines say the same fault in the same words.

// The trainer's start message when it refuses the question file fileName for fault.
std::string refusalText(const FileFault& fault, const std::string& fileName);

// One problem or notice as a Russian line: where it is ("строка 3, вопрос 2: ", left out when
// the line and the question are 0), the value and what is wrong.
std::string problemText(const Problem& problem);

// The information, a line each after two blanks: the encoding, how the right answers spread
// over 1 to 4, the longest run of one right answer.
std::string informationText(const SetCheck& check);

// One line: the title, the number of questions and the verdict.
std::string summaryLine(const SetCheck& check);

}  // namespace quiz
