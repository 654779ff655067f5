#include "quiz/text/encoding_check.h"

#include <cstdio>

namespace quiz {
namespace {

constexpr unsigned char kUndefinedIn1251 = 0x98;

bool isControl(unsigned char byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
}

// A line as the field reader counts them: CR LF, a lone LF and a lone CR each end one.
int lineAt(std::string_view bytes, std::size_t pos) {
    int line = 1;
    for (std::size_t i = 0; i < pos; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

bool isCyrillicLead(unsigned char byte) {
    return byte == 0xD0 || byte == 0xD1;
}

// Two Cyrillic letters in a row as UTF-8 writes them. Windows-1251 text never looks like this:
// it would need two letters Р or С each followed by a punctuation byte.
bool holdsUtf8Cyrillic(std::string_view bytes) {
    for (std::size_t i = 0; i + 3 < bytes.size(); ++i) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        if (isCyrillicLead(at(0)) && isUtf8Continuation(at(1)) && isCyrillicLead(at(2)) &&
            isUtf8Continuation(at(3))) {
            return true;
        }
    }
    return false;
}

// The position of the first byte that does not begin a valid UTF-8 sequence.
std::size_t firstInvalidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t length = 1;
        while (length <= 4 && !isValidUtf8(bytes.substr(pos, length))) {
            ++length;
        }
        if (length > 4) {
            return pos;
        }
        pos += length;
    }
    return pos;
}

}  // namespace

std::optional<ForeignEncoding> findForeignEncoding(std::string_view bytes, TextEncoding detected) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return ForeignEncoding{1, EncodingFault::Utf16, 0};
    }
    if (detected == TextEncoding::Windows1251 &&
        (bytes.starts_with(kUtf8Bom) || holdsUtf8Cyrillic(bytes))) {
        const std::size_t pos = firstInvalidUtf8(bytes);
        return ForeignEncoding{lineAt(bytes, pos), EncodingFault::MixedWithUtf8,
                               static_cast<unsigned char>(bytes[pos])};
    }
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        const bool undefined = detected == TextEncoding::Windows1251 && byte == kUndefinedIn1251;
        if (undefined || isControl(byte)) {
            return ForeignEncoding{
                lineAt(bytes, pos),
                undefined ? EncodingFault::UndefinedIn1251 : EncodingFault::ControlByte, byte};
        }
    }
    return std::nullopt;
}

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

}  // namespace quiz
