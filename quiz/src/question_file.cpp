/*
 * Turns the bytes of a question file into a title and its questions, or throws an error with a
 * Russian sentence. parseQuestionFile has the file read up to its first fault and hands that fault
 * to refusal, which chooses both the error kind and the wording. Kinds that need no sentence of
 * their own share one built from place and faultCause. The fault itself travels inside the
 * exception.
 */
#include "quiz/question_file.h"

#include "quiz/file_fault_text.h"
#include "quiz/text_file.h"
#include "shown_value.h"

namespace quiz {
namespace {

std::string place(const FileFault& fault) {
    std::string text = "строка " + std::to_string(fault.line);
    if (fault.question > 0) {
        text += ", вопрос " + std::to_string(fault.question);
    }
    return text;
}

// The trainer's start message for the fault, and the kind of failure it is.
QuestionFileError refusal(const FileFault& fault, const std::string& fileName) {
    const std::string notLoaded = "Тест не загружен: ";
    const std::string where = "в файле " + inQuotes(fileName);
    const std::string number = std::to_string(fault.question);
    const std::string line = std::to_string(fault.line);
    switch (fault.kind) {
        case FileFaultKind::Empty:
            return {ErrorKind::InputPastEnd,
                    notLoaded + "файл " + inQuotes(fileName) +
                        " пуст, в нём нет ни названия теста, ни вопросов.",
                    fault};
        case FileFaultKind::TooManyQuestions:
            return {ErrorKind::SubscriptOutOfRange,
                    notLoaded + where + " больше " + std::to_string(kMaxQuestions) + " вопросов (" +
                        number + "-й начинается в строке " + line + ").",
                    fault};
        case FileFaultKind::MissingAnswer: {
            const std::string question = notLoaded + where + " у вопроса " + number + " (строка " +
                                         line + ", картинка " + shownValue(fault.value) +
                                         ") нет номера верного ответа";
            // With no next picture the file ended too early, which counts as input past the end;
            // otherwise a picture stands where the answer belongs, which counts as a malformed
            // file.
            if (fault.nextPicture.empty()) {
                return {ErrorKind::InputPastEnd, question + " — файл кончается раньше.", fault};
            }
            return {ErrorKind::BadQuestionFile,
                    question + ": в строке " + std::to_string(fault.nextPictureLine) +
                        " уже следующая картинка " + shownValue(fault.nextPicture) + ".",
                    fault};
        }
        case FileFaultKind::BadAnswer: {
            const std::string value = fault.value.empty()
                                          ? "пустой номер верного ответа"
                                          : "номер верного ответа " + shownValue(fault.value);
            return {ErrorKind::BadQuestionFile,
                    notLoaded + where + ", строка " + line + ": у вопроса " + number + " " + value +
                        ", а нужно целое число от 1 до 4.",
                    fault};
        }
        // Naming these kinds instead of using default lets a compiler that checks enum switches
        // point out a kind added later.
        case FileFaultKind::Utf16:
        case FileFaultKind::TitleTooLong:
        case FileFaultKind::UnquotedCommaInTitle:
        case FileFaultKind::NoTitle:
        case FileFaultKind::MissingComma:
        case FileFaultKind::QuoteNeverClosed:
            break;
    }
    return {ErrorKind::BadQuestionFile,
            notLoaded + where + ", " + place(fault) + ": " + faultCause(fault), fault};
}

}  // namespace

QuestionSet parseQuestionFile(std::string_view bytes, const std::string& fileName) {
    QuestionReading reading = readQuestionFile(bytes, ReadingExtent::UpToFirstFault);
    // One fault refuses the whole file, so a partly read title or question list never reaches the
    // caller.
    if (!reading.faults.empty()) {
        throw refusal(reading.faults.front(), fileName);
    }
    return {std::move(reading.title), std::move(reading.questions)};
}

}  // namespace quiz
