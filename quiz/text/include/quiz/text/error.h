#pragma once

#include <stdexcept>
#include <string>

namespace quiz {

// Every failure of the core is a QuizError; what() is a Russian sentence for the pupil or teacher
// that says what happened and where, so callers never need the kind to explain a failure.
//
// FileNotFound, InputPastEnd, SubscriptOutOfRange and Overflow keep the names of the run-time
// faults the trainer stops with (file not found, input past end of file, subscript out of
// range, overflow): a kind names the fault, not the input that caused it, so one kind covers
// several causes and a new cause needs no new kind. What each stands for today:
enum class ErrorKind {
    FileNotFound,         // the question file is not in the folder
    FileUnreadable,       // a folder in its place, or no read access
    InputPastEnd,         // the file ends early: it is empty, or a picture has no answer after it
    SubscriptOutOfRange,  // more than kMaxQuestions questions, or a record index outside 0 to it
    Overflow,             // a number or counter that does not fit 16 bits
    BadQuestionFile,      // a value the question file may not hold (an answer outside 1 to 4 …)
    JournalNotWritable,   // the results journal cannot be written: the result is not saved
    JournalNotCleared,    // the results journal cannot be emptied: its lines stay
    FileNotWritable,      // a file for the teacher (a CSV table, a set's file, the demo copy)
                          // cannot be written
    BadImage,             // the set editor: a picture not an image, damaged or too large to take
    BadSource,            // the set editor: its source file is not JSON or lacks a field

    // The answer log cannot be written after the test's journal entry was.
    AnswerLogNotWritable,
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
