#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quiz {

// One field of a text file as the reader found it.
struct Field {
    std::string text;  // UTF-8, without enclosing quotes; an unquoted field is trimmed at its end
    bool quoted = false;
    bool empty = false;  // nothing stood before its delimiter
    int line = 0;        // 1-based line on which the field begins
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

    // Reads a whole text file, decoding UTF-8 or Windows-1251 (see decodeText).
    static FieldReader openFile(const std::filesystem::path& path, const std::string& sourceName);

    bool atEnd() const { return pos_ >= text_.size(); }
    // True when only blanks and line ends are left.
    bool onlyBlanksLeft() const;
    // The line on which the next read starts.
    int line() const { return line_; }
    const std::string& sourceName() const { return sourceName_; }

    // Each throws QuizError InputPastEnd when nothing is left. The program reads with readField
    // and readAny, and of readAny's value only the text; readText, readInteger and
    // AnyValue::kind complete the reader and are tested and fuzzed, but nothing calls them yet.
    Field readField();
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

    std::string text_;
    std::string sourceName_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// True when text is a decimal number: optional sign, digits with at most one point, and an
// optional exponent (E or e, optional sign, digits).
bool isDecimalNumber(std::string_view text);

}  // namespace quiz
