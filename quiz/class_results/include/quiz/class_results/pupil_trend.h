#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "quiz/class_results/class_journal.h"

namespace quiz {

// Who is falling behind: a pupil's share right in the recent tests (the last third, at least
// two) against the earlier ones, in percentage points. None below four tests.
struct ShareTrend {
    double earlier = 0;  // percent right before
    double recent = 0;   // percent right in the recent tests
    double change = 0;   // recent - earlier
    bool falling = false;
};
inline constexpr std::size_t kTrendMinimumTests = 4;
// A fall of this many points or more is «снижение».
inline constexpr double kFallingPoints = 10;

// tests: indices into records, oldest first.
std::optional<ShareTrend> shareTrend(const std::vector<std::size_t>& tests,
                                     const std::vector<TestRecord>& records);
// The same from each test's questions and right answers, oldest first.
std::optional<ShareTrend> shareTrend(const std::vector<std::pair<int, int>>& givenAndRight);

}  // namespace quiz
