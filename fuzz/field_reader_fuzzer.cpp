// Arbitrary bytes as a text file: decoded as the question file and the journal are, then read
// field by field with a mix of every read operation. Each read either gives a field or fails
// with QuizError; anything else escaping aborts the run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "quiz/text/error.h"
#include "quiz/text/field_reader.h"
#include "quiz/text/text_codec.h"

using quiz::fuzz::require;

namespace {

void checkCodec(std::string_view bytes, const std::string& text) {
    require(quiz::isValidUtf8(text), "decodeText gives UTF-8", text);
    // Every byte has a code point in Windows-1251, so decoding and encoding again is lossless.
    const std::string wide = quiz::decodeWindows1251(bytes);
    const quiz::Windows1251Result back = quiz::encodeWindows1251(wide);
    require(back.ok() && back.bytes == bytes, "Windows-1251 round trip", bytes);
    const quiz::TextEncoding encoding = quiz::detectEncoding(bytes);
    if (encoding == quiz::TextEncoding::Windows1251 || encoding == quiz::TextEncoding::Utf16) {
        require(text == wide, "a Windows-1251 file decodes byte by byte");
    } else {
        require(quiz::isValidUtf8(bytes), "only valid UTF-8 is taken as UTF-8", bytes);
    }
}

// One read with the operation picked by op; returns false when it failed.
bool readOne(quiz::FieldReader& reader, unsigned op) {
    const bool wasAtEnd = reader.atEnd();
    const int lineBefore = reader.line();
    try {
        switch (op % 4) {
            case 0: {
                const quiz::Field field = reader.readField();
                require(quiz::isValidUtf8(field.text), "a field is UTF-8", field.text);
                require(!field.empty || field.text.empty(), "an empty field has no text");
                require(field.line >= lineBefore, "a field starts at or after the line");
                break;
            }
            case 1: {
                const quiz::AnyValue value = reader.readAny();
                require(quiz::isValidUtf8(value.text), "a value is UTF-8", value.text);
                if (value.kind == quiz::AnyValue::Kind::Number) {
                    require(quiz::isDecimalNumber(value.text), "a number is decimal", value.text);
                }
                if (value.kind == quiz::AnyValue::Kind::Empty) {
                    require(value.text.empty(), "the empty value has no text", value.text);
                }
                break;
            }
            case 2: {
                const std::string text = reader.readText();
                require(quiz::isValidUtf8(text), "a text is UTF-8", text);
                break;
            }
            default:
                reader.readInteger();  // any 16-bit value is possible
                break;
        }
    } catch (const quiz::QuizError& error) {
        const auto kind = error.kind();
        require(kind == quiz::ErrorKind::InputPastEnd || kind == quiz::ErrorKind::Overflow,
                "a read fails only past the end or on overflow", error.what());
        require(kind != quiz::ErrorKind::InputPastEnd || wasAtEnd,
                "past the end only when nothing is left", error.what());
        require(kind != quiz::ErrorKind::Overflow || op % 4 == 3, "only readInteger overflows",
                error.what());
        require(quiz::isValidUtf8(error.what()), "a message is UTF-8", error.what());
        return false;
    }
    require(!wasAtEnd, "a read with nothing left fails");
    require(reader.line() >= lineBefore, "lines only grow");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = quiz::decodeText(bytes);
    checkCodec(bytes, text);

    // The operations follow a pattern drawn from the length and the first byte, so that every
    // mix gets its turn without taking bytes away from the text.
    quiz::FieldReader reader(text, "fuzz.txt");
    unsigned op = static_cast<unsigned>(size * 2654435761u) ^ (size > 0 ? data[0] : 0u);
    std::size_t reads = 0;
    while (!reader.atEnd()) {
        require(++reads <= text.size(), "every read consumes at least one byte");
        op = op * 1103515245u + 12345u;
        readOne(reader, op >> 16);
    }
    require(reader.onlyBlanksLeft(), "nothing left is only blanks");
    readOne(reader, op >> 16);  // past the end: must fail cleanly
    return 0;
}
