#pragma once

#include <string>

namespace quiz {

// How a question file shows that it is neither Windows-1251 nor UTF-8.
enum class EncodingFault {
    Utf16,            // it starts with a UTF-16 byte-order mark
    MixedWithUtf8,    // UTF-8 text broken by a byte of another encoding
    UndefinedIn1251,  // the one byte Windows-1251 leaves undefined, 0x98
    ControlByte,      // a control byte other than tab, line feed and carriage return
};

// Where and how; byte is the offending byte (none for Utf16).
struct ForeignEncoding {
    int line = 1;
    EncodingFault fault = EncodingFault::ControlByte;
    unsigned char byte = 0;
    bool operator==(const ForeignEncoding&) const = default;
};

// A byte for messages: "0x98".
std::string hexByte(unsigned char byte);

}  // namespace quiz
