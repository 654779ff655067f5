/*
 * Plain value types that carry the outcome of one submitted answer and of one finished test, the
 * grade staying empty when none applies.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quiz {

struct AnswerResult {
    bool isRight = false;
    std::int16_t given = 0;
    std::int16_t right = 0;
    std::int16_t wrong = 0;
    bool isLast = false;

    friend bool operator==(const AnswerResult&, const AnswerResult&) = default;
};

struct TestResult {
    std::optional<std::int16_t> grade;
    std::string resultText;
    std::string recordLine;
};

}  // namespace quiz
