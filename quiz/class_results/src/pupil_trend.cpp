#include "quiz/class_results/pupil_trend.h"

#include <algorithm>

namespace quiz {
namespace {

double percentRight(std::vector<std::size_t>::const_iterator from,
                    std::vector<std::size_t>::const_iterator to,
                    const std::vector<TestRecord>& records) {
    int given = 0;
    int right = 0;
    for (auto test = from; test != to; ++test) {
        given += records[*test].pieces.given;
        right += records[*test].pieces.right;
    }
    return given > 0 ? 100.0 * right / given : 0;
}

}  // namespace

std::optional<ShareTrend> shareTrend(const std::vector<std::size_t>& tests,
                                     const std::vector<TestRecord>& records) {
    if (tests.size() < kTrendMinimumTests) {
        return std::nullopt;
    }
    const std::size_t recent = std::max<std::size_t>(2, tests.size() / 3);
    const auto split = tests.end() - static_cast<std::ptrdiff_t>(recent);
    ShareTrend trend;
    trend.earlier = percentRight(tests.begin(), split, records);
    trend.recent = percentRight(split, tests.end(), records);
    trend.change = trend.recent - trend.earlier;
    trend.falling = trend.change <= -kFallingPoints;
    return trend;
}

}  // namespace quiz
