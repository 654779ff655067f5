/*
 * Registers a pupil against a generated question file and checks the dialogs shown, the number of
 * questions planned and the shuffled order. A test first writes and loads a question set, then
 * scripts the typed replies, then registers; the outcome is read back from the quiz and from the
 * recorded dialogs. The folder, dialogs and clock belong to the fixture and the quiz works on
 * them, so what one registration records is still there for the next one in the same test.
 */
#include <algorithm>
#include <numeric>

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

const std::string kTooFew = "Заданий должно быть не менее 1";
const std::string kTooMany = "Заданий должно быть меньше!";

class Registration : public ::testing::Test {
  protected:
    // Writes a title line and one line per question, then loads the file. The right answers cycle
    // through 1 to 4: question 1 has 2, question 3 has 4, question 4 has 1. With 0 questions the
    // file holds just the title. A second call in a test replaces the set.
    void load(int questions) {
        std::string text = "Т\r\n";
        for (int k = 1; k <= questions; ++k) {
            text += "q" + std::to_string(k) + ".png," + std::to_string(k % 4 + 1) + "\r\n";
        }
        folder.write("Коды.txt", text);
        quiz.loadQuestionFile();
    }
    std::vector<std::int16_t> order() const {
        std::vector<std::int16_t> result;
        for (std::int16_t p = 1; p <= quiz.questionTotal(); ++p) {
            result.push_back(quiz.order(p));
        }
        return result;
    }
    // Sorting the order must give 1 to n, which rules out both repeats and gaps. Positions are
    // counted from 1, so position 0 reads as 0; the position after the last is read only for sets
    // of fewer than 100 questions.
    void expectPermutation() const {
        std::vector<std::int16_t> sorted = order();
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::int16_t> expected(quiz.questionTotal());
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(sorted, expected);
        EXPECT_EQ(quiz.order(0), 0);
        if (quiz.questionTotal() < 100) {
            EXPECT_EQ(quiz.order(quiz.questionTotal() + 1), 0);
        }
    }
    // One Exclamation message titled "Регистрация" holding part, no prompt, nothing registered.
    void expectRefused(const std::string& part) const {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].prompt.find(part), std::string::npos)
            << dialogs.messages[0].prompt;
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(dialogs.messages[0].title, "Регистрация");
        EXPECT_TRUE(dialogs.asked.empty());
        EXPECT_EQ(quiz.plannedCount(), 0);
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    // Declared last because its initializer uses the three members above: members are built in
    // declaration order and destroyed in reverse, so the quiz goes before what it works on.
    Quiz quiz{dialogs, folder.path(), clock};
};

TEST_F(Registration, AnEmptyNameShowsTheMessageAndAsksNothing) {
    load(5);
    EXPECT_FALSE(quiz.registerUser(""));
    expectRefused("Заполните поле регистрации");
    EXPECT_EQ(dialogs.messages[0].prompt, "Заполните поле регистрации");
}

TEST_F(Registration, ThePromptCarriesTheCountAndALoneCarriageReturn) {
    // The prompt keeps the word "вопросов" for each total, even for 1, 2 and 21, where Russian
    // grammar would call for another form.
    for (const int total : {1, 2, 21}) {
        load(total);
        dialogs.replies = {"<default>"};
        ASSERT_TRUE(quiz.registerUser("   "));  // spaces are a name
        const auto& asked = dialogs.asked.back();
        EXPECT_EQ(asked.prompt, "Тест содержит " + std::to_string(total) +
                                    " вопросов.\rНа какое количество заданий Вы будете отвечать?");
        EXPECT_EQ(asked.title, "Ввод количества заданий.");
        EXPECT_EQ(asked.defaultText, std::to_string(total));
        EXPECT_EQ(quiz.plannedCount(), total);
    }
}

// For a refused text, planned is not looked at: the test expects the 4 of the second reply
// instead.
struct RetryCase {
    std::string typed;
    std::string message;  // empty: accepted
    int planned;
};

class CountRetry : public Registration, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(CountRetry, RetriesUntilACountFits) {
    load(10);
    // The 4 is used up only when the first reply is refused; it fits the 10 loaded questions, so
    // the retry ends there.
    dialogs.replies = {GetParam().typed, "4"};
    ASSERT_TRUE(quiz.registerUser("Иванов Иван 11А"));
    if (GetParam().message.empty()) {
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(quiz.plannedCount(), GetParam().planned);
    } else {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].prompt, GetParam().message);
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(dialogs.messages[0].title, "Повторите ввод!");
        EXPECT_EQ(dialogs.asked.size(), 2u);
        EXPECT_EQ(quiz.plannedCount(), 4);
    }
    expectPermutation();
}

// The count is rounded before it is compared with the limits: "0.4" becomes 0 and is too few,
// "0.6" becomes 1 and is accepted. "40000" guards against narrowing too early: wrapped to 16 bits
// it would be -25536 and bring the wrong message, and "-40000" would likewise turn into 25536.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountRetry,
    ::testing::Values(RetryCase{"", kTooFew, 0}, RetryCase{"abc", kTooFew, 0},
                      RetryCase{"0", kTooFew, 0}, RetryCase{"-3", kTooFew, 0},
                      RetryCase{"-0", kTooFew, 0}, RetryCase{"0.4", kTooFew, 0},
                      RetryCase{"-40000", kTooFew, 0}, RetryCase{"11", kTooMany, 0},
                      RetryCase{"40000", kTooMany, 0}, RetryCase{"1e9", kTooMany, 0},
                      RetryCase{"1e400", kTooMany, 0}, RetryCase{"10", "", 10},
                      RetryCase{"0.6", "", 1}, RetryCase{"1 0", "", 10}, RetryCase{"2,5", "", 2},
                      RetryCase{"3.5", "", 4}));

TEST_F(Registration, AnEmptyQuestionSetRefusesRegistrationWithoutAPrompt) {
    load(0);
    EXPECT_FALSE(quiz.registerUser("Петров"));
    expectRefused("нет ни одного вопроса");
}

TEST_F(Registration, ANameThatTheJournalCannotHoldIsRefusedNamingTheCharacter) {
    load(3);
    EXPECT_FALSE(quiz.registerUser("Анна 😀"));
    expectRefused("«😀» (U+1F600)");
}

TEST_F(Registration, EveryRegistrationShufflesAFreshPermutationUnderAStillClock) {
    // With 100 questions two equal shuffles are practically impossible, so the comparisons below
    // do not fail by chance. An order repeated under the still clock would mean that each shuffle
    // starts again from the same seed.
    load(100);
    std::vector<std::vector<std::int16_t>> orders;
    for (int test = 0; test < 3; ++test) {
        dialogs.replies = {"<default>"};
        ASSERT_TRUE(quiz.registerUser("Ученик"));
        expectPermutation();
        orders.push_back(order());
        quiz.startNewTest();
    }
    EXPECT_NE(orders[0], orders[1]);
    EXPECT_NE(orders[1], orders[2]);
    std::vector<std::int16_t> identity(100);
    std::iota(identity.begin(), identity.end(), 1);
    EXPECT_NE(orders[0], identity);
}

TEST_F(Registration, OneQuestionAlwaysGivesOrderOne) {
    load(1);
    for (int test = 0; test < 3; ++test) {
        dialogs.replies = {"1"};
        ASSERT_TRUE(quiz.registerUser("x"));
        EXPECT_EQ(quiz.order(1), 1);
    }
}

TEST_F(Registration, EveryPositionIsReachedOverManyShuffles) {
    load(5);
    std::array<std::array<int, 6>, 6> seen{};
    for (int test = 0; test < 200; ++test) {
        quiz.shuffleOrder();
        for (std::int16_t p = 1; p <= 5; ++p) {
            ++seen[p][quiz.order(p)];
        }
    }
    for (int p = 1; p <= 5; ++p) {
        for (int q = 1; q <= 5; ++q) {
            // Over 200 shuffles a question is expected at a given position 200 / 5 = 40 times. The
            // bound of 10 lies more than five standard deviations lower, so a fair shuffle passes
            // while a position that is hardly reached fails.
            EXPECT_GT(seen[p][q], 10) << "question " << q << " at position " << p;
        }
    }
}

}  // namespace
}  // namespace quiz
