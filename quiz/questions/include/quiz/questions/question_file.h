#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quiz/questions/question.h"
#include "quiz/questions/question_reading.h"
#include "quiz/text/error.h"

namespace quiz {

struct QuestionSet {
    std::string title;
    std::vector<Question> questions;
};

// The trainer's refusal of a question file: the message, and the fault it names.
class QuestionFileError : public QuizError {
  public:
    QuestionFileError(ErrorKind kind, const std::string& message, FileFault fault)
        : QuizError(kind, message), fault_(std::move(fault)) {}

    const FileFault& fault() const noexcept { return fault_; }

  private:
    FileFault fault_;
};

// Parses the bytes of a question file as readQuestionFile reads it: the title, then a picture
// file name and a right answer (1 to 4) per question, at most kMaxQuestions questions. The
// first fault throws QuestionFileError naming fileName, the line and the offending value.
QuestionSet parseQuestionFile(std::string_view bytes, const std::string& fileName);

}  // namespace quiz
