#include "checker/terminal_text.h"

#include <cstdio>

#include "quiz/text/text_codec.h"

namespace testolet::check {
namespace {

// The length of the UTF-8 sequence at the start of text and its code point; 0 when the bytes
// there are no sequence.
std::size_t sequenceAt(std::string_view text, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Characters a terminal takes as commands or that change how the text around them reads.
bool isHidden(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) ||                   // C1 controls, CSI among them
           c == 0x061C || c == 0x200B || c == 0x200E ||  // direction marks, zero width
           c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

std::string hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

}  // namespace

std::string terminalText(std::string_view utf8) {
    std::string shown;
    shown.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t c = 0;
        const std::size_t length = sequenceAt(utf8, c);
        if (length == 0) {
            shown += "<\\x" + hex(static_cast<unsigned char>(utf8[0]), 2) + ">";
            utf8.remove_prefix(1);
            continue;
        }
        if (c == '\n') {
            shown += '\n';
        } else if (c < 0x20) {
            shown += quiz::utf8Of(0x2400 + c);
        } else if (c == 0x7F) {
            shown += quiz::utf8Of(0x2421);
        } else if (isHidden(c)) {
            shown += "<U+" + hex(static_cast<unsigned>(c), 4) + ">";
        } else {
            shown.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    return shown;
}

}  // namespace testolet::check
