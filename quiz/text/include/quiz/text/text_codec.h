#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A byte that continues a UTF-8 character rather than starting one.
inline constexpr bool isUtf8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The first limit characters of a UTF-8 text followed by "…" when it is longer; otherwise the
// text itself. A character is never split.
std::string shortened(std::string_view utf8, std::size_t limit);

enum class TextEncoding { Ascii, Utf8, Utf8WithBom, Windows1251, Utf16 };

// A UTF-16 byte-order mark (FF FE or FE FF) marks UTF-16; UTF-8 with non-ASCII bytes (with or
// without a byte-order mark) is UTF-8; anything else is Windows-1251, which can decode every
// byte.
TextEncoding detectEncoding(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);

// Turns the bytes of an 8-bit text file into UTF-8, dropping a UTF-8 byte-order mark. UTF-16 is
// no 8-bit text: its bytes are decoded as Windows-1251 like any others.
std::string decodeText(std::string_view bytes);

std::string decodeWindows1251(std::string_view bytes);

struct Windows1251Result {
    std::string bytes;                    // the encoded text, when every character fits
    std::optional<char32_t> unencodable;  // else the first character that does not
    bool ok() const { return !unencodable; }
};
// Invalid UTF-8 counts as unencodable U+FFFD.
Windows1251Result encodeWindows1251(std::string_view utf8);

// One code point as UTF-8.
std::string utf8Of(char32_t codePoint);

}  // namespace quiz
