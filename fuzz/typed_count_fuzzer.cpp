// Arbitrary text typed at the count prompt. typedCount must give a whole number (or an
// infinity) without failing, and agree with a slower reading of the same rule: drop blanks,
// tabs and line feeds, take the longest leading decimal number, go to the nearest integer with
// halves to even.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "quiz/session/typed_count.h"

using quiz::fuzz::require;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whole text is [sign] (digits [. digits] | . digits) [E [sign] digits].
bool isWholeNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t start = i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
        }
        if (i == start) {
            return false;
        }
    }
    return i == text.size();
}

// The same rule, by trying every prefix from the longest down and letting strtod convert it.
double slowCount(std::string_view typed) {
    std::string packed;
    for (const char c : typed) {
        if (c != ' ' && c != '\t' && c != '\n') {
            packed += c;
        }
    }
    // No number reaches past the first character that cannot stand in one.
    const std::size_t reach = std::min(packed.find_first_not_of("0123456789+-.Ee"), packed.size());
    for (std::size_t length = reach; length > 0; --length) {
        const std::string prefix = packed.substr(0, length);
        if (isWholeNumber(prefix)) {
            const double value = std::strtod(prefix.c_str(), nullptr);
            return std::nearbyint(value);
        }
    }
    return 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const double count = quiz::typedCount(typed);
    require(!std::isnan(count), "a count is never NaN", typed);
    require(std::isinf(count) || count == std::nearbyint(count), "a count is whole", typed);
    // The slow reading tries every prefix; long texts only check the whole-number promise.
    if (size <= 2048) {
        const double expected = slowCount(typed);
        require(count == expected, "typedCount agrees with the slow reading", typed);
    }
    return 0;
}
