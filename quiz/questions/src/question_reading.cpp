#include "quiz/questions/question_reading.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "quiz/questions/question.h"
#include "quiz/storage/file_limits.h"
#include "quiz/text/field_reader.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

// How much of a title too long to take its message shows, in characters.
constexpr std::size_t kShownTitleStart = 60;

// In UTF-8 every byte after the first of a character has the form 10xxxxxx, so counting the other
// bytes counts the characters.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters of UTF-8 text.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        // Stops at the lead byte of the character after the last one wanted, so no character is
        // cut in half. With "Тест" and a count of 2 the loop breaks at byte 4 and returns "Те".
        if (!isContinuationByte(text[end]) && seen++ == count) {
            break;
        }
    }
    return std::string(text.substr(0, end));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A text that reads as a file name, "q01.png": letters or digits after its last dot.
bool looksLikeFileName(std::string_view text) {
    const auto dot = text.rfind('.');
    // Turns down ".png", which has no name before the dot, "q01.", which has nothing after it, and
    // decimal numbers, whose dot is no mark of a file name.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size() ||
        isDecimalNumber(text)) {
        return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(dot) + 1, text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A picture name and its answer with a blank, semicolon or tab in place of the comma:
// "q1.png 2", "q1.png;2", "q1.png\t2".
struct CommaSplit {
    std::string name;
    std::string answer;
    CommaStandIn standIn;
};

// The split of text at a missing comma, or nothing.
std::optional<CommaSplit> splitAtMissingComma(std::string_view text) {
    const auto separator = text.find_last_of(" \t;");
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view answer = text.substr(separator + 1);
    std::string_view name = text.substr(0, separator);
    // Several separators may stand together. For "q1.png ;2" the last one is the semicolon, and
    // this loop removes the space before it.
    while (!name.empty() && (isBlank(name.back()) || name.back() == ';')) {
        name.remove_suffix(1);
    }
    // Up to three digits pass, even outside 1 to 4, so that "q1.png 7" is still recognised as a
    // missing comma; the range is checked later by rightAnswerNumber.
    const bool number =
        !answer.empty() && answer.size() <= 3 &&
        std::all_of(answer.begin(), answer.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!number || !looksLikeFileName(name)) {
        return std::nullopt;
    }
    // The name has lost characters only at its end since it was cut from the start of text, so its
    // size is the offset of the separators. A semicolon outranks a tab, and a tab a space: " ;"
    // counts as a semicolon.
    const std::string_view between = text.substr(name.size(), separator + 1 - name.size());
    const CommaStandIn standIn =
        between.find(';') != std::string_view::npos    ? CommaStandIn::Semicolon
        : between.find('\t') != std::string_view::npos ? CommaStandIn::Tab
                                                       : CommaStandIn::Blank;
    return CommaSplit{std::string(name), std::string(answer), standIn};
}

enum class TitleRead {
    FirstField,      // as the file's first field
    WholeFirstLine,  // line 1 whole, commas included
    None,            // there is none: line 1 is the first question
};

class Reader {
  public:
    Reader(const std::string& text, ReadingExtent extent)
        : fields_(text, kQuestionFileName), extent_(extent) {}

    QuestionReading read(TitleRead title);

  private:
    // Notes the fault and tells whether to stop: true when only the first fault is wanted. Callers
    // must act on the result, or the reading runs on past it.
    bool fault(FileFault fault) {
        reading_.faults.push_back(std::move(fault));
        return extent_ == ReadingExtent::UpToFirstFault;
    }
    void question(std::string picture, std::int16_t answer, int line) {
        reading_.questions.push_back({std::move(picture), answer, line});
    }
    void skipBlankLines() {
        const std::vector<int> skipped = fields_.skipBlankLines();
        reading_.skippedLines.insert(reading_.skippedLines.end(), skipped.begin(), skipped.end());
    }
    // Reads one question from its picture name on; false when the reading ends.
    bool readQuestion();

    FieldReader fields_;
    ReadingExtent extent_;
    QuestionReading reading_;
    std::optional<Field> carried_;  // a field read as an answer that begins the next question
};

// Reads the title in the given way, then questions until readQuestion says to stop. The result is
// moved out of the member, so a Reader serves for one call.
QuestionReading Reader::read(TitleRead title) {
    if (title != TitleRead::None) {
        const Field field =
            title == TitleRead::FirstField ? fields_.readField() : fields_.readRestOfLine();
        reading_.title = field.text;
        if (field.unclosed && fault({FileFaultKind::QuoteNeverClosed, field.line, 0, field.text})) {
            return std::move(reading_);
        }
        if (const std::size_t length = characterCount(field.text); length > kMaxTitleCharacters) {
            // Only the start of an overlong title is kept, in the reading as well as in the fault;
            // titleLength preserves the real length for the message.
            reading_.title = firstCharacters(field.text, kShownTitleStart) + "…";
            if (fault({.kind = FileFaultKind::TitleTooLong,
                       .line = field.line,
                       .value = reading_.title,
                       .titleLength = length})) {
                return std::move(reading_);
            }
        }
    }
    while (readQuestion()) {
    }
    return std::move(reading_);
}

// A question is recorded on every path that returns true, including faulty ones, which get answer
// 0 if none is valid. This keeps the numbers of later questions right when the reading goes on
// after a fault.
bool Reader::readQuestion() {
    // A carried field was already read past the blank lines, and it may be the last in the file,
    // so the test for the end applies only without one.
    if (!carried_) {
        if (fields_.onlyBlanksLeft()) {
            return false;
        }
        skipBlankLines();
    }
    const Field picture = carried_ ? *carried_ : fields_.readField();
    carried_.reset();
    const int number = static_cast<int>(reading_.questions.size()) + 1;
    // Equality, not "greater than", reports the excess once, at the first question over the limit;
    // a full reading then goes on.
    if (number == kMaxQuestions + 1 &&
        fault({FileFaultKind::TooManyQuestions, picture.line, number, picture.text})) {
        return false;
    }
    if (picture.unclosed) {
        fault({FileFaultKind::QuoteNeverClosed, picture.line, number, picture.text});
        return false;  // the rest of the file is gone into this field
    }
    // Only a question that would otherwise fail is tried for a missing comma.
    const auto splitPicture = [&] {
        // Quotes show that the blanks or semicolons belong to the name, so a quoted field is never
        // split.
        return picture.quoted ? std::nullopt : splitAtMissingComma(picture.text);
    };
    // Records the split question and its fault, and returns whether to read on. "q1.png 7" yields
    // two faults in a full reading: the missing comma, then the bad answer.
    const auto missingComma = [&](const CommaSplit& split) {
        const auto splitRight = rightAnswerNumber(split.answer);
        question(split.name, splitRight.value_or(0), picture.line);
        if (fault({.kind = FileFaultKind::MissingComma,
                   .line = picture.line,
                   .question = number,
                   .value = picture.text,
                   .corrected = split.name + "," + split.answer,
                   .standIn = split.standIn})) {
            return false;
        }
        return splitRight || !fault({FileFaultKind::BadAnswer, picture.line, number, split.answer});
    };
    if (fields_.onlyBlanksLeft()) {
        if (const auto split = splitPicture()) {
            // The result does not matter here, as nothing is left to read.
            missingComma(*split);
            return false;
        }
        question(picture.text, 0, picture.line);
        fault({FileFaultKind::MissingAnswer, picture.line, number, picture.text});
        return false;
    }
    skipBlankLines();
    const Field answer = fields_.readField();
    const auto right = rightAnswerNumber(answer.text);
    // Tested before the value is used: an open quote has taken the rest of the file, so the field
    // is no answer, whatever it begins with.
    if (answer.unclosed) {
        question(picture.text, 0, picture.line);
        fault({FileFaultKind::QuoteNeverClosed, answer.line, number, answer.text});
        return false;
    }
    // A valid answer on a later line is still accepted, since right is then set. For "q1.png 2"
    // followed by "q2.png,3", the answer read is "q2.png" on the next line; the picture is split
    // into "q1.png" and 2, and "q2.png" is carried over.
    if (!right && answer.line > picture.line) {
        // One question a line: what stands on the next line begins the next question.
        if (const auto split = splitPicture()) {
            carried_ = answer;
            return missingComma(*split);
        }
        // Without a split, a field that looks like a picture means that the answer was left out.
        // Anything else falls through and is reported as a bad answer.
        if (looksLikeFileName(answer.text)) {
            carried_ = answer;
            question(picture.text, 0, picture.line);
            return !fault({.kind = FileFaultKind::MissingAnswer,
                           .line = picture.line,
                           .question = number,
                           .value = picture.text,
                           .nextPicture = answer.text,
                           .nextPictureLine = answer.line});
        }
    }
    question(picture.text, right.value_or(0), picture.line);
    return right || !fault({FileFaultKind::BadAnswer, answer.line, number, answer.text});
}

// INT_MAX makes a reading without faults compare as later than any real line.
int firstFaultLine(const QuestionReading& reading) {
    return reading.faults.empty() ? INT_MAX : reading.faults.front().line;
}

QuestionReading readAs(const std::string& text, TitleRead title, ReadingExtent extent) {
    return Reader(text, extent).read(title);
}

// Line 1 as it stands, without its line end and the blanks around it.
std::string_view firstLine(std::string_view text) {
    return trimmed(text.substr(0, text.find_first_of("\r\n")));
}

// When line 1 read in another way explains the file better, that reading and its fault.
std::optional<std::pair<TitleRead, FileFault>> titleFault(const std::string& text,
                                                          const QuestionReading& asFields) {
    // A view into text; the faults below copy it into a string, as they outlive this call.
    const std::string_view line = firstLine(text);
    if (line.starts_with('"')) {
        return std::nullopt;  // a quoted title is meant as one
    }
    const std::string_view titleField = trimmed(line.substr(0, line.find(',')));
    const int fault = firstFaultLine(asFields);
    if (looksLikeFileName(titleField)) {
        const QuestionReading asQuestion =
            readAs(text, TitleRead::None, ReadingExtent::UpToFirstFault);
        const bool answered = !asQuestion.questions.empty() &&
                              asQuestion.questions.front().line == 1 &&
                              asQuestion.questions.front().rightAnswer != 0;
        // The other reading must get strictly further; on a tie the plain one stands.
        if (answered && firstFaultLine(asQuestion) > fault) {
            return std::make_pair(TitleRead::None,
                                  FileFault{FileFaultKind::NoTitle, 1, 0, std::string(line)});
        }
    }
    // A title with a bare comma, such as "Дороги, знаки", leaves "знаки" to be read as a picture.
    // Taking the whole line as the title is accepted if it moves the first fault further down.
    if (line.find(',') != std::string_view::npos && line.find('"') == std::string_view::npos &&
        !titleField.empty()) {
        const QuestionReading asLine =
            readAs(text, TitleRead::WholeFirstLine, ReadingExtent::UpToFirstFault);
        if (firstFaultLine(asLine) > fault) {
            return std::make_pair(
                TitleRead::WholeFirstLine,
                FileFault{FileFaultKind::UnquotedCommaInTitle, 1, 0, std::string(line)});
        }
    }
    return std::nullopt;
}

}  // namespace

// Accepts one plus sign and leading zeros: "+03" gives 3. "0", "12", an empty text and a text with
// blanks give nothing.
std::optional<std::int16_t> rightAnswerNumber(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    // Stops at the last character, so "0" stays "0" and is refused below.
    while (text.size() > 1 && text.front() == '0') {
        text.remove_prefix(1);
    }
    if (text.size() == 1 && text.front() >= '1' && text.front() <= '4') {
        return static_cast<std::int16_t>(text.front() - '0');
    }
    return std::nullopt;
}

QuestionReading readQuestionFile(std::string_view bytes, ReadingExtent extent) {
    // Comes before decoding, because the rest of the reading works on decoded UTF-8 text.
    if (detectEncoding(bytes) == TextEncoding::Utf16) {
        return {.faults = {{FileFaultKind::Utf16, 1}}};
    }
    const std::string text = decodeText(bytes);
    if (text.empty()) {
        return {.faults = {{FileFaultKind::Empty}}};
    }
    QuestionReading asFields = readAs(text, TitleRead::FirstField, ReadingExtent::UpToFirstFault);
    if (asFields.faults.empty()) {
        return asFields;  // read to its end
    }
    if (auto found = titleFault(text, asFields)) {
        QuestionReading reading = readAs(text, found->first, extent);
        reading.faults.insert(reading.faults.begin(), std::move(found->second));
        if (extent == ReadingExtent::UpToFirstFault) {
            reading.faults.resize(1);
        }
        return reading;
    }
    // The first attempt stopped at its fault, so a full list needs a new reading from the start.
    return extent == ReadingExtent::UpToFirstFault ? asFields
                                                   : readAs(text, TitleRead::FirstField, extent);
}

}  // namespace quiz
