/*
 * Converts between UTF-16 bytes and UTF-8 text in either byte order. decodeUtf16 takes the order
 * from the mark at the start, whereas encodeUtf16 and utf16EndsLine are told it and neither writes
 * nor expects a mark. Broken input does not stop a conversion: U+FFFD takes its place and reading
 * goes on.
 */
#include "quiz/text/utf16_text.h"

#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads two bytes, so the caller must make sure that pos + 1 is inside the text.
char32_t unitAt(std::string_view bytes, std::size_t pos, Utf16Order order) {
    const auto first = static_cast<unsigned char>(bytes[pos]);
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    return order == Utf16Order::LittleEndian ? first | (second << 8) : (first << 8) | second;
}

void putUnit(std::string& bytes, char32_t unit, Utf16Order order) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>((unit >> 8) & 0xFF);
    if (order == Utf16Order::LittleEndian) {
        bytes += low;
        bytes += high;
    } else {
        bytes += high;
        bytes += low;
    }
}

// The code point at pos of UTF-8 text and its length; an invalid sequence is one byte of
// U+FFFD.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // isValidUtf8 also refuses overlong forms and surrogates, so the arithmetic below needs no
    // checks. Stepping over a single byte lets the next call start again at the very next one.
    if (length == 0 || pos + length > text.size() || !isValidUtf8(text.substr(pos, length))) {
        return {kReplacement, 1};
    }
    if (length == 1) {
        return {lead, 1};
    }
    // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    }
    return {value, length};
}

}  // namespace

std::optional<Utf16Order> utf16Order(std::string_view firstBytes) {
    if (firstBytes.starts_with("\xFF\xFE")) {
        return Utf16Order::LittleEndian;
    }
    if (firstBytes.starts_with("\xFE\xFF")) {
        return Utf16Order::BigEndian;
    }
    return std::nullopt;
}

std::string decodeUtf16(std::string_view bytes) {
    const std::optional<Utf16Order> order = utf16Order(bytes);
    // Without a mark the order is unknown, and the result is empty, as it is for a text of the
    // mark alone.
    if (!order) {
        return {};
    }
    std::string text;
    text.reserve(bytes.size() / 2);
    std::size_t pos = 2;
    for (; pos + 1 < bytes.size(); pos += 2) {
        char32_t unit = unitAt(bytes, pos, *order);
        if (unit >= 0xD800 && unit <= 0xDBFF && pos + 3 < bytes.size()) {
            const char32_t next = unitAt(bytes, pos + 2, *order);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of pos
                // skips the second half; an unpaired half becomes U+FFFD, and the unit after it is
                // read on its own.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
                pos += 2;
            }
        }
        text += utf8Of(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    // An odd byte left at the end is half a unit and shows as one more U+FFFD.
    if (pos < bytes.size()) {
        text += utf8Of(kReplacement);
    }
    return text;
}

std::string encodeUtf16(std::string_view utf8, Utf16Order order) {
    std::string bytes;
    bytes.reserve(utf8.size() * 2);
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto [point, length] = codePointAt(utf8, pos);
        pos += length;
        if (point >= 0x10000) {
            // Reverses the pairing: the upper ten bits of point - 0x10000 go into the first unit,
            // the lower ten into the second.
            putUnit(bytes, 0xD800 + ((point - 0x10000) >> 10), order);
            putUnit(bytes, 0xDC00 + ((point - 0x10000) & 0x3FF), order);
        } else {
            putUnit(bytes, point, order);
        }
    }
    return bytes;
}

// Fewer than four bytes, at most a mark and a stray byte, count as an ended line. An odd length
// means a unit was cut short, so the line is not ended.
bool utf16EndsLine(std::string_view bytes, Utf16Order order) {
    if (bytes.size() < 4) {
        return true;
    }
    const char32_t last = unitAt(bytes, bytes.size() - (bytes.size() % 2) - 2, order);
    return bytes.size() % 2 == 0 && (last == '\n' || last == '\r');
}

}  // namespace quiz
