/*
 * Turns a value into one short printable line for display: shortened cuts it to kShownValueLength
 * characters, visible swaps control bytes for symbols, and shownValue passes the result to
 * inQuotes.
 */
#include "quiz/text/shown_value.h"

#include "quiz/text/quoted.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

constexpr std::size_t kShownValueLength = 40;  // characters

std::string visible(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            // Tab, 0x09, becomes U+2409; bytes from 0x80 up pass unchanged, keeping UTF-8
            // sequences whole.
            shown += utf8Of(0x2400 + byte);
        } else if (byte == 0x7F) {
            shown += utf8Of(0x2421);
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

std::string shownText(const std::string& value) {
    return visible(shortened(value, kShownValueLength));
}

std::string shownValue(const std::string& value) {
    return inQuotes(shownText(value));
}

}  // namespace quiz
