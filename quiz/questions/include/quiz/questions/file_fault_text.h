#pragma once

#include <string>

#include "quiz/questions/question_reading.h"

namespace quiz {

// What is wrong and how to mend it, as one Russian sentence or two without the place, for the
// faults whose cause is named in place of what it leads to: UnquotedCommaInTitle, NoTitle,
// MissingComma, QuoteNeverClosed, TitleTooLong and
// Utf16. The trainer and the set check both say it.
std::string faultCause(const FileFault& fault);

}  // namespace quiz
