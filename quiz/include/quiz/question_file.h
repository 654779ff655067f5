#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quiz/error.h"
#include "quiz/question_reading.h"

namespace quiz {

// The question file of a folder, and the most questions it may hold: the trainer's records
// have room for this many.
inline const std::string kQuestionFileName = "Коды.txt";
inline constexpr std::int16_t kMaxQuestions = 100;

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
