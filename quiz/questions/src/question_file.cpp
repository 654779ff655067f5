/*
 * Loads a question file for use, or throws. The reading stops at its first fault, which is turned
 * into an error kind, a Russian message and the fault itself; without a fault, title and questions
 * are moved into the set.
 */
#include "quiz/questions/question_file.h"

#include "quiz/questions/problem_text.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/shown_value.h"

namespace quiz {
namespace {

// The kind of failure the trainer's refusal of a file with fault is.
ErrorKind refusalKind(const FileFault& fault) {
    switch (fault.kind) {
        case FileFaultKind::Empty:
            return ErrorKind::InputPastEnd;
        case FileFaultKind::TooManyQuestions:
            return ErrorKind::SubscriptOutOfRange;
        case FileFaultKind::MissingAnswer:
            // The same fault has two kinds: with no next picture the file ended too soon,
            // otherwise the answer was left out in the middle.
            return fault.nextPicture.empty() ? ErrorKind::InputPastEnd : ErrorKind::BadQuestionFile;
        case FileFaultKind::BadAnswer:
        case FileFaultKind::Utf16:
        case FileFaultKind::TitleTooLong:
        case FileFaultKind::UnquotedCommaInTitle:
        case FileFaultKind::NoTitle:
        case FileFaultKind::MissingComma:
        case FileFaultKind::QuoteNeverClosed:
            break;
    }
    return ErrorKind::BadQuestionFile;
}

}  // namespace

QuestionSet parseQuestionFile(std::string_view bytes, const std::string& fileName) {
    // One fault is enough to refuse the file, so the rest is not read.
    QuestionReading reading = readQuestionFile(bytes, ReadingExtent::UpToFirstFault);
    if (!reading.faults.empty()) {
        const FileFault& fault = reading.faults.front();
        throw QuestionFileError(refusalKind(fault), refusalText(fault, fileName), fault);
    }
    return {std::move(reading.title), std::move(reading.questions)};
}

}  // namespace quiz
