#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

// One field of a text file as the reader found it.
struct Field {
    std::string text;  // UTF-8, without enclosing quotes; an unquoted field is trimmed at its end
    bool quoted = false;
    bool empty = false;     // nothing stood before its delimiter
    bool unclosed = false;  // quoted, and no closing quote before the end of the file
    int line = 0;           // 1-based line on which the field begins
};

// What readAny gives: empty, a text or a number; as text a number keeps its digits as written.
struct AnyValue {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::string text;
};

// Reads comma- and line-separated fields, double quotes allowed:
// - blanks (spaces, tabs) before a field are skipped;
// - a quoted field runs to the next lone double quote, commas and line ends included;
//   two double quotes inside it stand for one; what follows the closing quote up to the
//   delimiter is ignored;
// - an unquoted field runs up to the next comma or line end; trailing blanks are not part of it;
// - CR LF, a lone LF and a lone CR each end a line and count as one delimiter.
class FieldReader {
  public:
    // text is UTF-8; sourceName names the file in error messages.
    FieldReader(std::string text, std::string sourceName);

    bool atEnd() const { return pos_ >= text_.size(); }
    // True when only blanks and line ends are left.
    bool onlyBlanksLeft() const;
    // The line on which the next read starts.
    int line() const { return line_; }
    const std::string& sourceName() const { return sourceName_; }

    // At the start of a line, skips every line that holds nothing but blanks and ends with a
    // line end; returns their numbers. Elsewhere, after a comma or inside a line, it skips
    // nothing.
    std::vector<int> skipBlankLines();

    // Each throws QuizError InputPastEnd when nothing is left. The program reads with readField
    // and readRestOfLine; readAny, readText, readInteger and AnyValue complete the reader and
    // are tested and fuzzed, but nothing calls them yet.
    Field readField();
    // The rest of the current line as one unquoted field, commas and quotes included.
    Field readRestOfLine();
    AnyValue readAny();
    std::string readText();
    // A whole decimal integer with an optional sign; empty or non-numeric text gives 0,
    // a value outside -32768..32767 throws QuizError Overflow.
    std::int16_t readInteger();

  private:
    void skipBlanks();
    bool atLineEnd() const;
    void consumeLineEnd();
    void consumeDelimiter();
    void failIfAtEnd() const;
    // Fails at the end, skips the blanks before a field and starts it on the current line.
    Field beginField();
    // The text up to the line's end (or a comma, when commaEnds), without trailing blanks.
    void readUnquoted(Field& field, bool commaEnds);

    std::string text_;
    std::string sourceName_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool atLineStart_ = true;
};

// True when text is a decimal number: optional sign, digits with at most one point, and an
// optional exponent (E or e, optional sign, digits).
bool isDecimalNumber(std::string_view text);

}  // namespace quiz
