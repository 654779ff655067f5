// Who is falling behind: the share right of a pupil's recent tests against the earlier ones,
// and the smallest number of tests a pupil needs to be shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/class_results/pupil_summary.h"
#include "quiz/class_results/pupil_trend.h"

namespace quiz {
namespace {

std::vector<TestRecord> testsOf(const std::string& name, const std::vector<int>& rightOfTwelve) {
    std::vector<TestRecord> records;
    int day = 1;
    for (const int right : rightOfTwelve) {
        TestRecord record;
        record.pieces = {name, 12, static_cast<std::int16_t>(right), 4, "", ""};
        record.date = CalendarDate{2026, 10, day++};
        record.seconds = 0;
        records.push_back(record);
    }
    return records;
}

TEST(PupilTrend, TheRecentThirdAgainstTheTestsBefore) {
    struct Case {
        std::vector<int> right;  // of 12, oldest first
        std::optional<double> change;
        bool falling;
    };
    const std::vector<Case> cases = {
        {{9, 9, 9, 9, 9, 9, 5, 5, 5}, 100.0 * 5 / 12 - 75, true},  // 75 % → 42 %
        {{9, 9, 9, 9, 9, 9, 9, 9, 9}, 0.0, false},
        {{6, 6, 6, 6, 12, 12}, 50.0, false},
        {{9, 9, 8}, std::nullopt, false},        // three tests: no trend yet
        {{12, 12, 11, 11}, -100.0 / 12, false},  // less than ten points
        {{12, 12, 10, 10}, -100.0 / 6, true},
    };
    for (const Case& c : cases) {
        const std::vector<TestRecord> records = testsOf("Борисов Тимофей 11А", c.right);
        const std::vector<PupilSummary> pupils = summarisePupils(records);
        ASSERT_EQ(pupils.size(), 1u);
        const auto& trend = pupils[0].trend;
        ASSERT_EQ(trend.has_value(), c.change.has_value()) << c.right.size();
        if (trend) {
            EXPECT_NEAR(trend->change, *c.change, 1e-9) << c.right.size();
            EXPECT_EQ(trend->falling, c.falling) << trend->change;
        }
    }
}

TEST(PupilTrend, AMinimumOfTestsLeavesOutOneTestFragments) {
    std::vector<TestRecord> records = testsOf("Ким Ян 7А", {12});
    for (TestRecord& record : testsOf("Ли Ян 7А", {6, 6, 6})) {
        records.push_back(record);
    }
    EXPECT_EQ(summarisePupils(records, {"", {}, {}, 1}).size(), 2u);
    const std::vector<PupilSummary> shown = summarisePupils(records, {"", {}, {}, 2});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "Ли Ян 7А");
    // Tests outside the dates do not count towards the minimum.
    EXPECT_TRUE(summarisePupils(records, {"", CalendarDate{2026, 10, 3}, {}, 2}).empty());
}

}  // namespace
}  // namespace quiz
