/*
 * Builds single fields for a semicolon-separated file, leaving separators and line ends to the
 * caller. Text goes through csvTextField, which puts an apostrophe before formula-like text and
 * quotes where needed; numbers go through csvDecimal.
 */
#include "quiz/text/csv_text.h"

#include <cstdio>

#include "quiz/text/text_codec.h"

namespace quiz {

std::string csvField(std::string_view text) {
    const bool quoted = text.find_first_of(";\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' ' ||
                                           text.front() == '\t' || text.back() == '\t'));
    if (!quoted) {
        return std::string(text);
    }
    std::string field = "\"";
    for (const char c : text) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    return field + "\"";
}

bool looksLikeFormula(std::string_view text) {
    return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
}

std::string csvTextField(const std::string& text) {
    if (text.starts_with(kUtf8Bom)) {
        // Quoted, so that at the start of a file it is no byte-order mark.
        std::string field = "\"";
        for (const char c : text) {
            field += c == '"' ? "\"\"" : std::string(1, c);
        }
        return field + "\"";
    }
    // The apostrophe goes in before quoting, so it lands inside the quotes: =1;2 becomes "'=1;2".
    return looksLikeFormula(text) ? csvField("'" + text) : csvField(text);
}

// The decimal comma needs no quoting, since fields are split at semicolons: 2.5 with two decimals
// gives 2,50.
std::string csvDecimal(double value, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    return text;
}

}  // namespace quiz
