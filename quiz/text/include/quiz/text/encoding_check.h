#pragma once

#include <optional>
#include <string_view>

#include "quiz/text/encoding_fault.h"
#include "quiz/text/text_codec.h"

namespace quiz {

// A file read as Windows-1251 must not hold the one byte that code page leaves undefined (0x98);
// no text file holds control bytes other than tab, line feed and carriage return; a file that
// holds UTF-8 Cyrillic but is not valid UTF-8 as a whole mixes two encodings.
std::optional<ForeignEncoding> findForeignEncoding(std::string_view bytes, TextEncoding detected);

}  // namespace quiz
