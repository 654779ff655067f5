#include "quiz/text/fold_case.h"

#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

// Capitals of the Cyrillic block that Windows-1251 knows, mapped to their small letters.
char32_t smallLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    if (c >= 0x0410 && c <= 0x042F) {  // А to Я
        return c + 0x20;
    }
    if (c >= 0x0400 && c <= 0x040F) {  // Ѐ to Џ, Ё among them
        return c + 0x50;
    }
    if (c == 0x0490) {  // Ґ
        return 0x0491;
    }
    return c;
}

}  // namespace

std::string foldCase(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            out += static_cast<char>(smallLetter(lead));
            continue;
        }
        // Every capital that smallLetter knows takes two bytes in UTF-8.
        if ((lead & 0xE0) == 0xC0 && pos + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[pos + 1]);
            if (isUtf8Continuation(next)) {
                const char32_t c = (static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F);
                out += utf8Of(smallLetter(c));
                ++pos;
                continue;
            }
        }
        out += static_cast<char>(lead);
    }
    return out;
}

}  // namespace quiz
