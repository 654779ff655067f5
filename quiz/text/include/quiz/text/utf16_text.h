#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quiz {

// A text saved as UTF-16 («Юникод» in Notepad): its byte-order mark FF FE (little-endian) or
// FE FF (big-endian) says which.
enum class Utf16Order { LittleEndian, BigEndian };
std::optional<Utf16Order> utf16Order(std::string_view firstBytes);

// The UTF-16 bytes after a byte-order mark as UTF-8; an unpaired surrogate or an odd last
// byte becomes U+FFFD.
std::string decodeUtf16(std::string_view bytes);
// Valid UTF-8 as UTF-16 without a byte-order mark; an invalid byte becomes U+FFFD.
std::string encodeUtf16(std::string_view utf8, Utf16Order order);
// Whether UTF-16 bytes end with a line end (or hold nothing beyond the byte-order mark).
bool utf16EndsLine(std::string_view bytes, Utf16Order order);

}  // namespace quiz
