/*
 * Drives a registered quiz through its cycle of questions and answers and checks the counters
 * after each step. The fixture writes a question file, loads it and registers a pupil; after that
 * nextQuestion moves the position and submitAnswer counts the pick. The right button is worked out
 * from the quiz's own order, so the tests hold for whatever order the questions come in.
 */
#include <set>

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "quiz/session/quiz.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testolet::testing::FixedClock;
using testolet::testing::ScriptedDialogs;
using testolet::testing::TempFolder;

// A registered test over questions whose right answer is (k % 4) + 1.
class QuestionCycle : public ::testing::Test {
  protected:
    // The reply has to be in place before registerUser, which takes the planned number from the
    // dialogs. Question k gets answer k % 4 + 1, so q1 has 2 and q4 has 1; the helpers below rely
    // on the same formula.
    void registerFor(int total, const std::string& planned) {
        std::string text = "Т\r\n";
        for (int k = 1; k <= total; ++k) {
            text += "q" + std::to_string(k) + ".png," + std::to_string(k % 4 + 1) + "\r\n";
        }
        folder.write("Коды.txt", text);
        quiz.loadQuestionFile();
        dialogs.replies = {planned};
        ASSERT_TRUE(quiz.registerUser("Ученик"));
    }
    // Valid only after nextQuestion, when the position points at a question. The order turns that
    // position into the question's number in the file.
    std::int16_t rightOfCurrent() const {
        return static_cast<std::int16_t>(quiz.order(quiz.position()) % 4 + 1);
    }
    // The next button round the circle: 1 gives 2 and 4 gives 1, so it never equals the right one.
    std::int16_t wrongOfCurrent() const {
        return static_cast<std::int16_t>(rightOfCurrent() % 4 + 1);
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    // Declared last because its initialiser uses the three members above, which must already be
    // constructed.
    Quiz quiz{dialogs, folder.path(), clock};
};

TEST_F(QuestionCycle, RightWrongRightCountsStepByStep) {
    registerFor(5, "3");
    const std::vector<bool> picks = {true, false, true};
    // The counters are running totals: the wrong second pick leaves right at 1 and raises wrong to
    // 1, while given goes to 2.
    const std::vector<AnswerResult> expected = {
        {true, 1, 1, 0, false}, {false, 2, 1, 1, false}, {true, 3, 2, 1, true}};
    for (std::size_t i = 0; i < picks.size(); ++i) {
        const std::string picture = quiz.nextQuestion();
        EXPECT_EQ(picture, "q" + std::to_string(quiz.order(quiz.position())) + ".png");
        const AnswerResult result =
            quiz.submitAnswer(picks[i] ? rightOfCurrent() : wrongOfCurrent());
        EXPECT_EQ(result, expected[i]) << "answer " << i + 1;
        EXPECT_EQ(result.given, result.right + result.wrong);
    }
}

TEST_F(QuestionCycle, RevealingNamesTheRightButtonAndMovesNoCounter) {
    registerFor(4, "2");
    quiz.nextQuestion();
    quiz.submitAnswer(wrongOfCurrent());
    EXPECT_EQ(quiz.currentRightAnswer(), rightOfCurrent());
    // Asked a second time to show that revealing can be repeated without effect.
    EXPECT_EQ(quiz.currentRightAnswer(), rightOfCurrent());
    EXPECT_EQ(quiz.position(), 1);
    EXPECT_EQ(quiz.rightCount(), 0);
}

TEST_F(QuestionCycle, OnePlannedQuestionIsAlsoTheLast) {
    registerFor(3, "1");
    quiz.nextQuestion();
    EXPECT_EQ(quiz.position(), 1);
    EXPECT_TRUE(quiz.submitAnswer(1).isLast);
}

TEST_F(QuestionCycle, AHundredQuestionTestStaysInRange) {
    registerFor(100, "100");
    std::set<std::string> pictures;
    for (int i = 0; i < 100; ++i) {
        pictures.insert(quiz.nextQuestion());
        const AnswerResult result = quiz.submitAnswer(rightOfCurrent());
        EXPECT_EQ(result.isLast, i == 99);
    }
    // A set drops duplicates, so 100 entries mean that no question came up twice.
    EXPECT_EQ(pictures.size(), 100u);
    EXPECT_EQ(quiz.position(), 100);
    EXPECT_EQ(quiz.rightCount(), 100);
}

TEST_F(QuestionCycle, ANewTestResetsCountersButKeepsOrderAndPlan) {
    registerFor(6, "4");
    quiz.nextQuestion();
    quiz.submitAnswer(rightOfCurrent());
    std::vector<std::int16_t> order;
    for (std::int16_t p = 1; p <= 6; ++p) {
        order.push_back(quiz.order(p));
    }
    quiz.startNewTest();
    EXPECT_EQ(quiz.position(), 0);
    EXPECT_EQ(quiz.rightCount(), 0);
    EXPECT_EQ(quiz.plannedCount(), 4);
    for (std::int16_t p = 1; p <= 6; ++p) {
        // Positions start at 1 and the saved vector at 0, hence p - 1.
        EXPECT_EQ(quiz.order(p), order[p - 1]);
    }
}

}  // namespace
}  // namespace quiz
