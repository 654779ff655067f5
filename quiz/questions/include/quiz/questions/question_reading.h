#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "quiz/questions/question.h"

namespace quiz {

// A right answer as the question file gives it: "1" to "4", an optional plus sign and leading
// zeros allowed; anything else is none.
std::optional<std::int16_t> rightAnswerNumber(std::string_view text);

// A fault in the text of a question file itself. The trainer refuses a file with one, at the
// first; the set check reports them all. Both take them from readQuestionFile.
enum class FileFaultKind {
    Empty,                 // not a byte, or a byte-order mark alone
    Utf16,                 // saved as UTF-16, which the trainer does not read
    UnquotedCommaInTitle,  // line 1 reads right only when it is the title as a whole
    NoTitle,               // line 1 is already a question: a picture name and its answer
    MissingComma,          // "q1.png 2", "q1.png;2": a blank, semicolon or tab for the comma
    QuoteNeverClosed,      // an opening quote with no closing one takes the rest of the file
    TitleTooLong,          // more than kMaxTitleCharacters characters in the title
    MissingAnswer,         // a picture name without an answer after it
    BadAnswer,             // a right answer that is not 1 to 4
    TooManyQuestions,      // question 101 begins
};

// What stands in a missing comma's place between a picture name and its answer.
enum class CommaStandIn { Blank, Semicolon, Tab };

struct FileFault {
    FileFaultKind kind;
    int line = 0;            // 1-based line; 0 when it concerns the whole file
    int question = 0;        // the question's number; 0 when it concerns no single question
    std::string value = {};  // what stands there, UTF-8: the field, or line 1 for the title faults
    // MissingComma: the line as it should read ("q1.png,2"), and what stands for the comma.
    std::string corrected = {};
    CommaStandIn standIn = CommaStandIn::Blank;
    // MissingAnswer: the picture name that follows on a later line, empty when the file ends,
    // and its line.
    std::string nextPicture = {};
    int nextPictureLine = 0;
    // TitleTooLong: the title's length in characters (the value is then its beginning).
    std::size_t titleLength = 0;
};

// A question file as the trainer and the set check both read it:
// - a title, then a picture name and a right answer per question, as fields (field_reader.h);
// - a line holding nothing but blanks after the title is skipped, and so are blank lines at
//   the end; a quoted "" is still a field;
// - the title faults are named only where line 1 read otherwise explains the file: read whole
//   as the title, or read as the first question, it gets further than read as fields.
struct QuestionReading {
    std::string title = {};
    // The questions in file order, those past the limit included; a question whose answer is
    // missing or bad has right answer 0. A picture name taken by an unclosed quote is none.
    std::vector<Question> questions = {};
    std::vector<int> skippedLines = {};  // blank lines between fields
    std::vector<FileFault> faults = {};  // in file order
};

enum class ReadingExtent { UpToFirstFault, Whole };

QuestionReading readQuestionFile(std::string_view bytes, ReadingExtent extent);

}  // namespace quiz
