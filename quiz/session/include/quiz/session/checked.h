#pragma once

#include <cstddef>
#include <cstdint>

namespace quiz {

// 16-bit arithmetic and record indices that fail loudly (QuizError) instead of wrapping.
std::int16_t checkedAdd(std::int16_t a, std::int16_t b);
std::int16_t checkedSubtract(std::int16_t a, std::int16_t b);
// Returns the index as a slot of the record arrays (0 to kMaxQuestions), or throws
// SubscriptOutOfRange.
std::size_t checkedSlot(int index);

}  // namespace quiz
