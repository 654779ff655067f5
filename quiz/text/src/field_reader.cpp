/*
 * Reads comma-separated fields one after another from a text held in memory. A read starts in
 * beginField, which fails at the end of the text and skips leading blanks, then takes the field's
 * characters and finishes in consumeDelimiter, which steps past one comma or line end. The reads
 * share pos_, line_ and atLineStart_, so calls must follow the order of the fields. readAny,
 * readText and readInteger build on readField and differ in what they make of its text.
 */
#include "quiz/text/field_reader.h"

#include <charconv>
#include <limits>

#include "quiz/text/error.h"
#include "quiz/text/quoted.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

void trimTrailingBlanks(std::string& text) {
    while (!text.empty() && isBlank(text.back())) {
        text.pop_back();
    }
}

}  // namespace

// Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and "+"
// fail. An exponent needs at least one digit of its own: "1E" fails. Blanks are not accepted
// anywhere.
bool isDecimalNumber(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    const std::size_t intStart = pos;
    pos = skipDigits(text, pos);
    std::size_t digits = pos - intStart;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fracStart = ++pos;
        pos = skipDigits(text, pos);
        digits += pos - fracStart;
    }
    if (digits == 0) {
        return false;
    }
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
        }
        const std::size_t expStart = pos;
        pos = skipDigits(text, pos);
        if (pos == expStart) {
            return false;
        }
    }
    return pos == text.size();
}

FieldReader::FieldReader(std::string text, std::string sourceName)
    : text_(std::move(text)), sourceName_(std::move(sourceName)) {}

bool FieldReader::onlyBlanksLeft() const {
    for (std::size_t pos = pos_; pos < text_.size(); ++pos) {
        if (!isBlank(text_[pos]) && !isLineEnd(text_[pos])) {
            return false;
        }
    }
    return true;
}

void FieldReader::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) {
        ++pos_;
    }
}

bool FieldReader::atLineEnd() const {
    return pos_ < text_.size() && isLineEnd(text_[pos_]);
}

// Must be called only at a CR or LF. CR LF is taken as one end, so line_ grows by one for it.
void FieldReader::consumeLineEnd() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
        ++pos_;
    }
    ++pos_;
    ++line_;
}

// After a comma atLineStart_ stays false, so in "a," plus a line end the rest of the line is an
// empty field and not a blank line for skipBlankLines.
void FieldReader::consumeDelimiter() {
    atLineStart_ = false;
    if (atEnd()) {
        return;
    }
    if (text_[pos_] == ',') {
        ++pos_;
    } else if (atLineEnd()) {
        consumeLineEnd();
        atLineStart_ = true;
    }
}

void FieldReader::failIfAtEnd() const {
    if (atEnd()) {
        throw QuizError(ErrorKind::InputPastEnd, "Файл " + inQuotes(sourceName_) +
                                                     " кончается раньше, чем ожидалось (строка " +
                                                     std::to_string(line_) + ").");
    }
}

// Returns the numbers of the lines it passed. It acts only at a line start and moves pos_ just for
// lines that have a line end, so a line with a field keeps its leading blanks.
std::vector<int> FieldReader::skipBlankLines() {
    std::vector<int> skipped;
    while (atLineStart_) {
        std::size_t end = pos_;
        while (end < text_.size() && isBlank(text_[end])) {
            ++end;
        }
        if (end >= text_.size() || !isLineEnd(text_[end])) {
            break;  // the line holds a field, or it is the last line
        }
        skipped.push_back(line_);
        pos_ = end;
        consumeLineEnd();
    }
    return skipped;
}

// The end check comes before blanks are skipped, so blanks left after the last delimiter read as
// an empty field instead of an error. The line is noted here because a quoted field may run over
// several lines.
Field FieldReader::beginField() {
    failIfAtEnd();
    skipBlanks();
    Field field;
    field.line = line_;
    return field;
}

void FieldReader::readUnquoted(Field& field, bool commaEnds) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !(commaEnds && text_[pos_] == ',') && !atLineEnd()) {
        ++pos_;
    }
    field.text.assign(text_, start, pos_ - start);
    trimTrailingBlanks(field.text);
    field.empty = field.text.empty();
}

// Commas and quotes are ordinary characters here: the line «a, "b"» comes back whole.
Field FieldReader::readRestOfLine() {
    Field field = beginField();
    readUnquoted(field, /*commaEnds=*/false);
    consumeDelimiter();
    return field;
}

Field FieldReader::readField() {
    Field field = beginField();
    if (pos_ < text_.size() && text_[pos_] == '"') {
        field.quoted = true;
        ++pos_;
        bool closed = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                // A doubled quote stands for one quote inside the field, so "a""b" yields a"b; a
                // single one closes the field.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field.text += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                closed = true;
                break;
            }
            if (isLineEnd(c)) {
                const std::size_t start = pos_;
                // Going through consumeLineEnd keeps line_ right inside a quoted field, while the
                // original CR, LF or CR LF is copied into the text.
                consumeLineEnd();
                field.text.append(text_, start, pos_ - start);
                continue;
            }
            // The run up to the next quote or line end, at once.
            std::size_t end = pos_ + 1;
            while (end < text_.size() && text_[end] != '"' && !isLineEnd(text_[end])) {
                ++end;
            }
            field.text.append(text_, pos_, end - pos_);
            pos_ = end;
        }
        field.unclosed = !closed;
        // Whatever stands between the closing quote and the delimiter is not part of the field.
        while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) {
            ++pos_;
        }
    } else {
        readUnquoted(field, /*commaEnds=*/true);
    }
    consumeDelimiter();
    return field;
}

// Quoting decides before content does: 12 is a Number, "12" in quotes is Text, and a quoted empty
// field is Text rather than Empty.
AnyValue FieldReader::readAny() {
    Field field = readField();
    AnyValue value;
    if (field.quoted) {
        value.kind = AnyValue::Kind::Text;
    } else if (field.empty) {
        value.kind = AnyValue::Kind::Empty;
    } else {
        value.kind = isDecimalNumber(field.text) ? AnyValue::Kind::Number : AnyValue::Kind::Text;
    }
    value.text = std::move(field.text);
    return value;
}

std::string FieldReader::readText() {
    return readField().text;
}

// Text that is not a whole integer gives 0, as do an empty field and "3.7"; a whole integer
// outside 16 bits, such as 40000, throws.
std::int16_t FieldReader::readInteger() {
    const Field field = readField();
    std::string_view digits = field.text;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is removed by hand. Without this check
        // "+-5" would then read as -5.
        if (digits.starts_with('-')) {
            return 0;
        }
    }
    if (digits.empty()) {
        return 0;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // This test must precede the range test. from_chars moves end past all the digits even when
    // the number is too large, so a long run of digits reaches the overflow error, while the same
    // run followed by a letter gives 0.
    if (end != digits.data() + digits.size()) {
        return 0;  // not a whole integer
    }
    if (error == std::errc::result_out_of_range ||
        value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        throw QuizError(ErrorKind::Overflow, "Файл " + inQuotes(sourceName_) + ", строка " +
                                                 std::to_string(field.line) + ": число «" +
                                                 field.text +
                                                 "» не помещается в пределы от -32768 до 32767.");
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace quiz
