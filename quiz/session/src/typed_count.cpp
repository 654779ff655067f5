#include "quiz/session/typed_count.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quiz {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct NumberPrefix {
    bool negative = false;
    std::string mantissa;  // digits with at most one point
    std::string exponent;  // optional sign and digits, or empty
};

// The longest leading part of text that forms a decimal number.
NumberPrefix longestNumber(const std::string& text) {
    NumberPrefix number;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        number.negative = text[pos] == '-';
        ++pos;
    }
    bool point = false;
    bool digits = false;
    for (; pos < text.size(); ++pos) {
        if (isDigit(text[pos])) {
            digits = true;
        } else if (text[pos] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number.mantissa += text[pos];
    }
    if (!digits) {
        return {};
    }
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        std::size_t at = pos + 1;
        std::string exponent;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            exponent += text[at++];
        }
        const std::size_t digitsStart = at;
        while (at < text.size() && isDigit(text[at])) {
            exponent += text[at++];
        }
        if (at > digitsStart) {
            number.exponent = exponent;
        }
    }
    return number;
}

// Where from_chars gives up on a value beyond double: is it far too large or far too small?
bool isHuge(const NumberPrefix& number) {
    long long magnitude = 0;  // decimal exponent of the first significant digit, roughly
    const std::size_t point = number.mantissa.find('.');
    const std::string whole = number.mantissa.substr(0, point);
    const std::size_t firstSignificant = whole.find_first_not_of('0');
    if (firstSignificant != std::string::npos) {
        magnitude = static_cast<long long>(whole.size() - firstSignificant);
    } else if (point != std::string::npos) {
        const std::string fraction = number.mantissa.substr(point + 1);
        magnitude = -static_cast<long long>(fraction.find_first_not_of('0'));
    }
    if (!number.exponent.empty()) {
        const bool negative = number.exponent.front() == '-';
        std::string digits = number.exponent.substr(
            number.exponent.front() == '+' || number.exponent.front() == '-' ? 1 : 0);
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        // Long exponents saturate far beyond the length of any typed mantissa, so that the
        // sign of the sum still tells huge from tiny.
        const long long exponent = digits.empty()       ? 0
                                   : digits.size() > 15 ? 1'000'000'000'000'000
                                                        : std::stoll(digits);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

}  // namespace

double typedCount(std::string_view text) {
    std::string packed;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            packed += c;
        }
    }
    const NumberPrefix number = longestNumber(packed);
    if (number.mantissa.empty()) {
        return 0.0;
    }
    std::string plain = number.mantissa;
    if (!number.exponent.empty()) {
        plain += 'e' + number.exponent;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        value = isHuge(number) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    value = std::nearbyint(value);  // the default rounding mode sends halves to even
    return number.negative ? -value : value;
}

}  // namespace quiz
