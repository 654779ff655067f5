#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quiz/text_codec.h"

namespace quiz {

// Where a question file shows that it is neither Windows-1251 nor UTF-8.
struct ForeignEncoding {
    int line = 1;
    // The first offending byte in hex ("0x98"); "UTF-16" for a UTF-16 byte-order mark; "UTF-8"
    // for a file whose UTF-8 text is broken by bytes of another encoding.
    std::string what;
    std::string byte;  // for "UTF-8": the first byte that breaks it, in hex
};

// A file read as Windows-1251 must not hold the one byte that code page leaves undefined (0x98);
// no text file holds control bytes other than tab, line feed and carriage return; a file that
// holds UTF-8 Cyrillic but is not valid UTF-8 as a whole mixes two encodings.
std::optional<ForeignEncoding> findForeignEncoding(std::string_view bytes, TextEncoding detected);

}  // namespace quiz
