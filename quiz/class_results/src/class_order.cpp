#include "quiz/class_results/class_order.h"

#include <utility>

namespace quiz {
namespace {

// The number a class name begins with (0 when none) and what follows it.
std::pair<long, std::string_view> numberAndRest(std::string_view name) {
    long number = 0;
    std::size_t digits = 0;
    while (digits < name.size() && digits < 6 && name[digits] >= '0' && name[digits] <= '9') {
        number = number * 10 + (name[digits] - '0');
        ++digits;
    }
    return {digits == 0 ? -1 : number, name.substr(digits)};
}

}  // namespace

bool classBefore(std::string_view a, std::string_view b) {
    const auto [numberA, restA] = numberAndRest(a);
    const auto [numberB, restB] = numberAndRest(b);
    if (numberA != numberB) {
        return numberA < numberB;
    }
    return restA != restB ? restA < restB : a < b;
}

}  // namespace quiz
