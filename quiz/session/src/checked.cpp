/*
 * Range checks for the test's 16-bit counters and its array subscripts; a value that does not fit
 * is thrown as a QuizError instead of wrapping or reading outside an array.
 */
#include "quiz/session/checked.h"

#include <limits>
#include <string>

#include "quiz/questions/question.h"
#include "quiz/text/error.h"

namespace quiz {
namespace {

std::int16_t fitInt16(int value, const char* what) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        throw QuizError(ErrorKind::Overflow, std::string("Переполнение счётчика: ") + what + " " +
                                                 std::to_string(value) +
                                                 " не помещается в пределы от -32768 до 32767.");
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::int16_t checkedAdd(std::int16_t a, std::int16_t b) {
    // The operands are widened to int before adding, so 32767 + 1 arrives as 32768 and is refused.
    return fitInt16(a + b, "сумма");
}

std::int16_t checkedSubtract(std::int16_t a, std::int16_t b) {
    return fitInt16(a - b, "разность");
}

std::size_t checkedSlot(int index) {
    // kMaxQuestions itself is allowed because Quiz's arrays have one slot more, with questions
    // counted from 1.
    if (index < 0 || index > kMaxQuestions) {
        throw QuizError(ErrorKind::SubscriptOutOfRange, "Индекс " + std::to_string(index) +
                                                            " вне пределов от 0 до " +
                                                            std::to_string(kMaxQuestions) + ".");
    }
    return static_cast<std::size_t>(index);
}

}  // namespace quiz
