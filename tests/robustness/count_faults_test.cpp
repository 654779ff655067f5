// Counts typed at registration whose exponent carries leading zeros: the size of the number,
// not the length of its exponent, decides between "too many" and "too few".
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "quiz/session/quiz.h"
#include "quiz/session/typed_count.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace quiz {
namespace {

// 0.000…01 with 400 zeros after the point: far below the smallest double.
const std::string kTiny = "0." + std::string(400, '0') + "1";

struct ExponentCase {
    std::string typed;
    double count;
};

class PaddedExponent : public ::testing::TestWithParam<ExponentCase> {};

TEST_P(PaddedExponent, CountsByTheValue) {
    EXPECT_EQ(typedCount(GetParam().typed), GetParam().count)
        << GetParam().typed.substr(GetParam().typed.size() - 40);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaddedExponent,
    ::testing::Values(ExponentCase{kTiny + "e+0000000010", 0},
                      ExponentCase{kTiny + "e" + std::string(30, '0') + "10", 0},
                      ExponentCase{kTiny + "e" + std::string(30, '0') + "999", INFINITY},
                      ExponentCase{"1e" + std::string(30, '0') + "400", INFINITY},
                      ExponentCase{"-1e" + std::string(30, '0') + "400", -INFINITY},
                      ExponentCase{"1e-" + std::string(30, '0') + "400", 0},
                      ExponentCase{"5e" + std::string(30, '0'), 5}));

TEST(PaddedExponentRegistration, ATinyCountIsTooFewNotTooMany) {
    testolet::testing::TempFolder folder;
    testolet::testing::ScriptedDialogs dialogs;
    testolet::testing::FixedClock clock;
    Quiz quiz(dialogs, folder.path(), clock);
    folder.write("Коды.txt", "Т\r\na.png,1\r\nb.png,2\r\n");
    quiz.loadQuestionFile();
    dialogs.replies = {kTiny + "e+0000000010", "1"};
    ASSERT_TRUE(quiz.registerUser("Ученик"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].prompt, "Заданий должно быть не менее 1");
    EXPECT_EQ(quiz.plannedCount(), 1);
}

}  // namespace
}  // namespace quiz
