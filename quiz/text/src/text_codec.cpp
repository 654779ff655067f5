/*
 * Detects how a text's bytes are encoded and converts between Windows-1251 and UTF-8. decodeText
 * asks detectEncoding first and then either copies the bytes or sends them through
 * decodeWindows1251. One table, kHighHalf, serves both directions: decoding indexes it by byte,
 * encoding searches it by code point. decodeOne holds the strict UTF-8 rules, so validation and
 * encoding refuse the same sequences, while shortened only looks for character boundaries and
 * accepts malformed text.
 */
#include "quiz/text/text_codec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quiz {
namespace {

// Code points of the bytes 0x80 to 0xFF; 0x98 is unassigned and maps to U+0098.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at bytes[pos]; returns its length, or 0 when it is malformed.
std::size_t decodeOne(std::string_view bytes, std::size_t pos, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    std::size_t length = 0;
    // The smallest code point that needs this length; a smaller result means an overlong form,
    // refused below.
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Must precede the loop, which reads bytes[pos + i] without a check of its own.
    if (pos + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if (!isUtf8Continuation(next)) {
            return 0;
        }
        // Each continuation byte adds six bits: for D0 96 the lead leaves 0x10, and 0x10 << 6 |
        // 0x16 gives 0x416.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // C0 AF passes the bit patterns above but yields 0x2F, below the minimum 0x80, so it is
    // refused here.
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

}  // namespace

// Counts a character as one byte plus the continuation bytes after it, so a cut does not split a
// sequence. The ellipsis comes on top of the limit and only when something was left out: five
// characters with a limit of 3 give three and "…", exactly three come back unchanged.
std::string shortened(std::string_view utf8, std::size_t limit) {
    std::size_t cut = 0;
    for (std::size_t characters = 0; cut < utf8.size() && characters < limit; ++characters) {
        do {
            ++cut;
        } while (cut < utf8.size() && isUtf8Continuation(static_cast<unsigned char>(utf8[cut])));
    }
    return cut < utf8.size() ? std::string(utf8.substr(0, cut)) + "…" : std::string(utf8);
}

// Picks the length by range and does not check for surrogates or values above 0x10FFFF; callers
// pass valid code points. 0x2409 takes the three-byte branch and gives E2 90 89.
std::string utf8Of(char32_t codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    char32_t codePoint = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = decodeOne(bytes, pos, codePoint);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

// The order of the tests decides: UTF-16 marks first, then the UTF-8 mark, then plain ASCII, which
// would also pass as UTF-8. Windows1251 is what remains when the bytes are not valid UTF-8, not
// something recognised by itself. Empty input counts as Ascii.
TextEncoding detectEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return TextEncoding::Utf16;
    }
    // A mark followed by malformed UTF-8 does not settle the matter: such bytes fall through and
    // end as Windows1251.
    if (bytes.starts_with(kUtf8Bom) && isValidUtf8(bytes)) {
        return TextEncoding::Utf8WithBom;
    }
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return TextEncoding::Ascii;
    }
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1251;
}

std::string decodeWindows1251(std::string_view bytes) {
    // The UTF-8 of every byte, worked out once: a journal of a million lines is decoded byte by
    // byte, and each byte then costs one look-up and one fixed copy of four bytes.
    struct Letter {
        std::array<char, 4> utf8{};
        std::size_t size = 0;
    };
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together.
    static const std::array<Letter, 256> letters = [] {
        std::array<Letter, 256> table;
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            const std::string utf8 = byte < 0x80 ? std::string(1, static_cast<char>(byte))
                                                 : utf8Of(kHighHalf[byte - 0x80]);
            // The largest code point in kHighHalf is 0x2122, three bytes in UTF-8, so every letter
            // fits the four-byte array.
            std::copy(utf8.begin(), utf8.end(), table[byte].utf8.begin());
            table[byte].size = utf8.size();
        }
        return table;
    }();
    // The first pass adds up the exact output length, so the buffer is allocated once and the
    // second pass needs no bounds checks.
    std::size_t size = 0;
    for (const char c : bytes) {
        size += letters[static_cast<unsigned char>(c)].size;
    }
    constexpr std::size_t kSlack = 3;  // the last letter's fixed copy runs past its own bytes
    std::string out(size + kSlack, '\0');
    char* next = out.data();
    for (const char c : bytes) {
        const Letter& letter = letters[static_cast<unsigned char>(c)];
        // Copies four bytes whatever the letter's size, but next advances only by that size, so
        // the following letter overwrites the surplus. The last letter takes at least one byte,
        // hence at most three bytes land in the slack, which the resize below removes.
        std::memcpy(next, letter.utf8.data(), letter.utf8.size());
        next += letter.size;
    }
    out.resize(size);
    return out;
}

std::string decodeText(std::string_view bytes) {
    switch (detectEncoding(bytes)) {
        case TextEncoding::Utf8WithBom:
            return std::string(bytes.substr(kUtf8Bom.size()));
        case TextEncoding::Ascii:
        case TextEncoding::Utf8:
            return std::string(bytes);
        case TextEncoding::Windows1251:
        case TextEncoding::Utf16:
            break;
    }
    return decodeWindows1251(bytes);
}

// Stops at the first character it cannot encode, leaving in bytes what was encoded before it and
// in unencodable the culprit. Malformed UTF-8 is reported as U+FFFD, the same value a real U+FFFD
// in the text gives, as the table has no such entry.
Windows1251Result encodeWindows1251(std::string_view utf8) {
    Windows1251Result result;
    // Each code point becomes one byte, so the output is no longer than the input.
    result.bytes.reserve(utf8.size());
    char32_t codePoint = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t length = decodeOne(utf8, pos, codePoint);
        if (length == 0) {
            result.unencodable = kReplacement;
            return result;
        }
        pos += length;
        if (codePoint < 0x80) {
            result.bytes += static_cast<char>(codePoint);
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
            if (kHighHalf[i] == codePoint) {
                // The position in the table is the byte less 0x80: U+0416 stands at index 0x46 and
                // becomes 0xC6.
                result.bytes += static_cast<char>(0x80 + i);
                found = true;
                break;
            }
        }
        if (!found) {
            result.unencodable = codePoint;
            return result;
        }
    }
    return result;
}

}  // namespace quiz
