/*
 * Grades come from a count of right answers in two steps: percentage turns right and given into a
 * number, and gradeFor turns that into a grade or into nothing when it lies outside the table. The
 * tests check the bounds, compare every score up to 100 questions with integer division, and run a
 * whole quiz through loading, registration, answers and finishTest. A last test checks the real
 * system clock, as the others use no clock or a fixed one.
 */
#include "quiz/session/grading.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "quiz/session/quiz.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace quiz {
namespace {

struct GradeCase {
    int right;
    int given;
    int grade;
};

class Grading : public ::testing::TestWithParam<GradeCase> {};

TEST_P(Grading, FollowsTheTableWithTheFractionDropped) {
    const auto [right, given, grade] = GetParam();
    const auto result =
        gradeFor(percentage(static_cast<std::int16_t>(right), static_cast<std::int16_t>(given)));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, grade) << right << " of " << given;
}

// The grade changes at 50, 70 and 90. 16 of 23 is 69.57 percent and 26 of 29 is 89.66, so rounding
// up would lift both a grade.
INSTANTIATE_TEST_SUITE_P(Bounds, Grading,
                         ::testing::Values(GradeCase{0, 5, 2}, GradeCase{1, 2, 3},
                                           GradeCase{49, 100, 2}, GradeCase{50, 100, 3},
                                           GradeCase{69, 100, 3}, GradeCase{7, 10, 4},
                                           GradeCase{89, 100, 4}, GradeCase{9, 10, 5},
                                           GradeCase{100, 100, 5}, GradeCase{2, 3, 3},
                                           GradeCase{16, 23, 3}, GradeCase{26, 29, 4}));

TEST(Grading, AgreesWithIntegerArithmeticForEveryScore) {
    for (int given = 1; given <= 100; ++given) {
        for (int right = 0; right <= given; ++right) {
            // The division is between integers, so 2 of 3 gives 200 / 3 = 66 before it becomes a
            // double.
            const double exact = (100 * right) / given;
            EXPECT_EQ(gradeFor(percentage(static_cast<std::int16_t>(right),
                                          static_cast<std::int16_t>(given))),
                      gradeFor(exact))
                << right << " of " << given;
        }
    }
}

TEST(Grading, NoRowMeansNoGrade) {
    EXPECT_FALSE(gradeFor(101).has_value());
    EXPECT_FALSE(gradeFor(-1).has_value());
    EXPECT_EQ(resultText(std::nullopt), "Тест закончен, оценка - ");
}

TEST(Grading, FinishTestFormsResultAndRecordLine) {
    testolet::testing::TempFolder folder;
    testolet::testing::ScriptedDialogs dialogs;
    testolet::testing::FixedClock clock;
    std::string text = "Т\r\n";
    for (int k = 1; k <= 10; ++k) {
        text += "q.png,1\r\n";
    }
    folder.write("Коды.txt", text);
    Quiz quiz(dialogs, folder.path(), clock);
    quiz.loadQuestionFile();
    dialogs.replies = {"10"};
    ASSERT_TRUE(quiz.registerUser(" Сидорова Аня 9Б "));
    for (int i = 0; i < 10; ++i) {
        quiz.nextQuestion();
        // Every right answer in the file is 1, so seven are right and three wrong: 70 percent, the
        // lowest that earns a 4.
        quiz.submitAnswer(i < 7 ? 1 : 2);
    }
    const TestResult result = quiz.finishTest(" Сидорова Аня 9Б ");
    EXPECT_EQ(result.grade, 4);
    EXPECT_EQ(result.resultText, "Тест закончен, оценка - 4");
    EXPECT_EQ(result.recordLine,
              " Сидорова Аня 9Б  : вопросов - 10(верно -7) - оценка 4  (19.12.2024  9:05:07)");
    EXPECT_EQ(quiz.position(), 10);  // grading writes nothing
    EXPECT_FALSE(std::filesystem::exists(quiz.journalPath()));
}

TEST(Grading, TheSystemClockGivesADateAndATime) {
    Clock& clock = systemClock();
    const float seconds = clock.secondsSinceMidnight();
    EXPECT_GE(seconds, 0.0f);
    // Near 86400 a float moves in steps of 1/128, so the last instant of a day can round up to
    // 86400 itself.
    EXPECT_LT(seconds, 86401.0f);
    EXPECT_FALSE(clock.dateText().empty());
    const std::string time = clock.timeText();
    EXPECT_EQ(std::count(time.begin(), time.end(), ':'), 2) << time;
}

}  // namespace
}  // namespace quiz
