#pragma once

#include <stdexcept>
#include <string>

namespace quiz {

// Every failure of the core is a QuizError; what() is a Russian sentence for the pupil or teacher.
enum class ErrorKind {
    FileNotFound,
    FileUnreadable,
    InputPastEnd,
    SubscriptOutOfRange,
    Overflow,
    BadQuestionFile,
    JournalNotWritable,
};

class QuizError : public std::runtime_error {
  public:
    QuizError(ErrorKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

    ErrorKind kind() const noexcept { return kind_; }

  private:
    ErrorKind kind_;
};

}  // namespace quiz
