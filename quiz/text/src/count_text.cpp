/*
 * Picks the Russian noun form by the last digit, except that endings 11 to 14 take many: 21 takes
 * one, 22 few, 112 many.
 */
#include "quiz/text/count_text.h"

namespace quiz {

std::string countOf(std::int64_t n, const char* one, const char* few, const char* many) {
    const std::int64_t lastTwo = n % 100;
    const std::int64_t last = n % 10;
    const char* word = many;
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) {
            word = one;
        } else if (last >= 2 && last <= 4) {
            word = few;
        }
    }
    return std::to_string(n) + " " + word;
}

}  // namespace quiz
