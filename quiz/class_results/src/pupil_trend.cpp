/*
 * Compares a pupil's latest tests with the ones before and marks a large enough drop as falling;
 * the tests must come oldest first, because only their order tells recent from earlier.
 */
#include "quiz/class_results/pupil_trend.h"

#include <algorithm>

namespace quiz {
namespace {

// Questions are pooled, so a long test weighs more: 1 of 2 and 8 of 8 give 90, not 75.
double percentRight(std::vector<std::pair<int, int>>::const_iterator from,
                    std::vector<std::pair<int, int>>::const_iterator to) {
    int given = 0;
    int right = 0;
    for (auto test = from; test != to; ++test) {
        given += test->first;
        right += test->second;
    }
    return given > 0 ? 100.0 * right / given : 0;
}

}  // namespace

std::optional<ShareTrend> shareTrend(const std::vector<std::pair<int, int>>& givenAndRight) {
    if (givenAndRight.size() < kTrendMinimumTests) {
        return std::nullopt;
    }
    // The last third, but at least two tests: 12 tests set 4 against 8, while 5 tests set 2
    // against 3.
    const std::size_t recent = std::max<std::size_t>(2, givenAndRight.size() / 3);
    const auto split = givenAndRight.end() - static_cast<std::ptrdiff_t>(recent);
    ShareTrend trend;
    trend.earlier = percentRight(givenAndRight.begin(), split);
    trend.recent = percentRight(split, givenAndRight.end());
    trend.change = trend.recent - trend.earlier;
    trend.falling = trend.change <= -kFallingPoints;
    return trend;
}

std::optional<ShareTrend> shareTrend(const std::vector<std::size_t>& tests,
                                     const std::vector<TestRecord>& records) {
    std::vector<std::pair<int, int>> givenAndRight;
    givenAndRight.reserve(tests.size());
    for (const std::size_t test : tests) {
        givenAndRight.emplace_back(records[test].pieces.given, records[test].pieces.right);
    }
    return shareTrend(givenAndRight);
}

}  // namespace quiz
