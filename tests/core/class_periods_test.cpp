// The classes side by side over time: each class's tests grouped by ISO week or by month.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quiz/class_results/class_periods.h"
#include "quiz/class_results/pupil_summary.h"

namespace quiz {
namespace {

// A week's start can lie in another month or year than the date. 1 January 2026 is three days
// after its Monday, so the result is 29 December 2025; 1 March 2024 is a Friday, and four days
// back through the leap day give 26 February.
TEST(ClassPeriods, AWeekBeginsOnMondayAndAMonthOnItsFirstDay) {
    struct Case {
        CalendarDate date;
        PeriodKind kind;
        CalendarDate start;
    };
    const std::vector<Case> cases = {
        {{2026, 12, 20}, PeriodKind::Week, {2026, 12, 14}},  // a Sunday: the week's last day
        {{2026, 12, 14}, PeriodKind::Week, {2026, 12, 14}},  // a Monday is its own week's start
        {{2026, 1, 1}, PeriodKind::Week, {2025, 12, 29}},    // a Thursday: the week began in 2025
        {{2024, 3, 1}, PeriodKind::Week, {2024, 2, 26}},     // across 29 February
        {{2026, 12, 20}, PeriodKind::Month, {2026, 12, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(periodStart(c.date, c.kind), c.start)
            << russianDateText(c.date) << (c.kind == PeriodKind::Week ? " week" : " month");
    }
}

// Without a grade the field keeps its default, which the averages have to treat as "not graded"
// and not as a mark. The counts used here are at most 12, so narrowing them to 16 bits loses
// nothing.
TestRecord test(const std::string& name, CalendarDate date, int given, int right,
                std::optional<int> grade) {
    TestRecord record;
    record.pieces.name = name;
    record.pieces.given = static_cast<std::int16_t>(given);
    record.pieces.right = static_cast<std::int16_t>(right);
    if (grade) {
        record.pieces.grade = static_cast<std::int16_t>(*grade);
    }
    record.date = date;
    record.seconds = 9 * 3600;
    return record;
}

TEST(ClassPeriods, EachClassAveragedWeekByWeekAndMonthByMonth) {
    // The first record is a day later than the second, and the classes are mixed, so the expected
    // order cannot come from input order alone. 30 November is chosen because it shares a week
    // with 2 and 6 December but not a month: it is averaged with them by week and stands alone by
    // month.
    const std::vector<TestRecord> records = {
        test("Иванов Пётр 11А", {2026, 11, 30}, 10, 8, 4),  // Monday
        test("Сидоров Ян 10В", {2026, 11, 29}, 10, 9, 5),   // Sunday of the week before
        test("Иванов Пётр 11А", {2026, 12, 6}, 10, 5, 3),   // Sunday of the same week
        test("Петрова Анна 11А", {2026, 12, 2}, 12, 6, 3),
        test("Сидоров Ян 10В", {2026, 12, 1}, 10, 7, std::nullopt),  // no grade
        test("Ким Ян", {2026, 12, 3}, 10, 2, 2),                     // no class
        test("Иванов Пётр 11А", {2026, 12, 7}, 10, 10, 5),
    };
    const std::vector<PupilSummary> pupils = summarisePupils(records);

    struct Expected {
        std::string className;
        CalendarDate start;
        int tests;
        double shareRight;
        // Empty when no test of the period has a grade. Such a test still counts elsewhere: the
        // one of 1 December gives tests 1 and shareRight 0.7.
        std::optional<double> averageGrade;
    };
    struct Case {
        PeriodKind kind;
        std::vector<Expected> periods;  // by class, oldest first
    };
    // Shares are right answers over given answers for the whole period, not the mean of each
    // test's share. For 11А in the week of 30 November that is 19/32, about 0.594, while averaging
    // 0.8, 0.5 and 0.5 would give 0.6. A class has no row for a period without tests, so 11А has
    // none for the week of 23 November, and pupils without a class come last.
    const std::vector<Case> cases = {
        {PeriodKind::Week,
         {
             {"10В", {2026, 11, 23}, 1, 0.9, 5.0},
             {"10В", {2026, 11, 30}, 1, 0.7, std::nullopt},
             // 8 + 5 + 6 right of 10 + 10 + 12; grades 4, 3, 3
             {"11А", {2026, 11, 30}, 3, 19.0 / 32, 10.0 / 3},
             {"11А", {2026, 12, 7}, 1, 1.0, 5.0},
             {"", {2026, 11, 30}, 1, 0.2, 2.0},
         }},
        {PeriodKind::Month,
         {
             {"10В", {2026, 11, 1}, 1, 0.9, 5.0},
             {"10В", {2026, 12, 1}, 1, 0.7, std::nullopt},
             {"11А", {2026, 11, 1}, 1, 0.8, 4.0},
             // 5 + 6 + 10 right of 10 + 12 + 10; grades 3, 3, 5
             {"11А", {2026, 12, 1}, 3, 21.0 / 32, 11.0 / 3},
             {"", {2026, 12, 1}, 1, 0.2, 2.0},
         }},
    };
    for (const Case& c : cases) {
        const std::vector<ClassPeriods> classes = classAveragesByPeriod(records, pupils, c.kind);
        // Flattening the nested result into rows lets one index check both the order of the
        // classes and the order of periods inside each.
        std::vector<Expected> got;
        for (const ClassPeriods& entry : classes) {
            for (const PeriodAverage& period : entry.periods) {
                got.push_back({entry.className, period.start, period.tests, period.shareRight,
                               period.averageGrade});
            }
        }
        // This has to stop the test on a mismatch, since the loop below indexes the expected rows
        // by the size of got.
        ASSERT_EQ(got.size(), c.periods.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Expected& want = c.periods[i];
            SCOPED_TRACE(want.className + " " + russianDateText(want.start));
            EXPECT_EQ(got[i].className, want.className);
            EXPECT_EQ(got[i].start, want.start);
            EXPECT_EQ(got[i].tests, want.tests);
            EXPECT_NEAR(got[i].shareRight, want.shareRight, 1e-12);
            // Both sides must agree on having a grade before either is dereferenced; an empty
            // optional has no value to compare.
            ASSERT_EQ(got[i].averageGrade.has_value(), want.averageGrade.has_value());
            if (want.averageGrade) {
                EXPECT_NEAR(*got[i].averageGrade, *want.averageGrade, 1e-12);
            }
        }
    }
}

// Empty input gives an empty result, not one entry for the nameless class.
TEST(ClassPeriods, NoPupilsNoClasses) {
    EXPECT_TRUE(classAveragesByPeriod({}, {}, PeriodKind::Week).empty());
}

}  // namespace
}  // namespace quiz
