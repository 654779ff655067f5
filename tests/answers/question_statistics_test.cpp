#include "quiz/class_results/question_statistics.h"

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quiz {
namespace {

using Kind = QuestionFlagKind;

// One question of a generated class. A pupil of ability θ knows it with the chance
// 1 / (1 + e^(−a(θ − b))) (a: discrimination, b: difficulty) and then picks `truth`; one who
// does not picks a wrong option by the weights. The question file may hold another key than
// the truth: a wrong key.
struct Generated {
    std::string picture;
    std::string hash;
    int truth;
    int key;  // the right answer as the question file has it
    double a;
    double b;
    std::array<double, 4> weights;  // of the options a pupil who does not know it picks
    double baseSeconds;
    std::vector<Kind> flags;          // what the figures must raise, in order
    std::vector<int> flaggedOptions;  // the options the option flags name, in order
};

constexpr int kPupils = 400;

// Every pupil takes one test of all questions; the odd pupils get the second version of
// «средний.png» in place of the first.
// The questions a teacher must see, one per flag and figure.
const std::vector<Generated> kFlagged = {
    {"лёгкий.png",
     "e1",
     1,
     1,
     1.2,
     -4.5,
     {0, 1, 0, 0},
     4,
     {Kind::TooEasy, Kind::OptionNobodyPicks, Kind::OptionNobodyPicks},
     {3, 4}},
    {"трудный.png",
     "h1",
     4,
     4,
     1.2,
     3.5,
     {1, 1, 1, 0},
     30,
     {Kind::TooHard, Kind::WrongOptionAboveRight, Kind::WrongOptionAboveRight,
      Kind::WrongOptionAboveRight},
     {1, 2, 3}},
    {"средний.png", "m1", 2, 2, 1.5, 0, {2, 0, 1, 1}, 12, {}, {}},
    {"средний.png", "m2", 2, 2, 1.5, -1, {2, 0, 1, 1}, 9, {}, {}},
    {"слабый.png", "w1", 3, 3, 0.3, 0, {1, 1, 0, 1}, 15, {}, {}},
    {"наоборот.png", "r1", 1, 1, -1.2, 0, {0, 1, 1, 1}, 20, {Kind::NegativeDiscrimination}, {}},
    // The class knows the answer is 2; «Коды.txt» says 3.
    {"ключ.png",
     "k1",
     2,
     3,
     1.5,
     -0.5,
     {0.1, 0, 0.8, 0.1},
     10,
     {Kind::NegativeDiscrimination, Kind::WrongOptionAboveRight},
     {2}},
    {"никто.png", "n1", 1, 1, 1.0, 0, {0, 1, 1, 0}, 8, {Kind::OptionNobodyPicks}, {4}},
};

// Sixteen ordinary questions beside them: the share right of a test, by which tests are
// ranked, then rests on more than the few questions above.
std::vector<Generated> withOrdinaryQuestions() {
    std::vector<Generated> questions = kFlagged;
    for (int j = 0; j < 16; ++j) {
        const int truth = j % 4 + 1;
        std::array<double, 4> weights = {1, 1, 1, 1};
        weights[truth - 1] = 0;
        questions.push_back({"обычный " + std::to_string(j + 10) + ".png",
                             "o" + std::to_string(j),
                             truth,
                             truth,
                             1.2,
                             -1 + 2.0 * j / 15,
                             weights,
                             10,
                             {},
                             {}});
    }
    return questions;
}

// Every pupil takes one test of all questions; the odd pupils get the second version of
// «средний.png» in place of the first.
const std::vector<Generated> kQuestions = withOrdinaryQuestions();

double ability(int pupil) {
    return -2.5 + 5.0 * (pupil + 0.5) / kPupils;
}

double knows(const Generated& q, double theta) {
    return 1 / (1 + std::exp(-q.a * (theta - q.b)));
}

bool askedOf(const Generated& q, int pupil) {
    if (q.hash == "m1") {
        return pupil % 2 == 0;
    }
    if (q.hash == "m2") {
        return pupil % 2 == 1;
    }
    return true;
}

// The share of the pupils asked that the model sends to each option.
std::array<double, 4> expectedShares(const Generated& q) {
    std::array<double, 4> shares{};
    int asked = 0;
    const double total = q.weights[0] + q.weights[1] + q.weights[2] + q.weights[3];
    for (int pupil = 0; pupil < kPupils; ++pupil) {
        if (!askedOf(q, pupil)) {
            continue;
        }
        ++asked;
        const double p = knows(q, ability(pupil));
        for (int option = 1; option <= 4; ++option) {
            shares[option - 1] +=
                (option == q.truth ? p : 0) + (1 - p) * q.weights[option - 1] / total;
        }
    }
    for (double& share : shares) {
        share /= asked;
    }
    return shares;
}

std::vector<AnsweredQuestion> generatedClass() {
    std::mt19937 random(20261220);  // its output is fixed by the standard
    const auto draw = [&] { return static_cast<double>(random()) / 4294967296.0; };
    std::vector<AnsweredQuestion> answers;
    for (int pupil = 0; pupil < kPupils; ++pupil) {
        int place = 0;
        for (const Generated& q : kQuestions) {
            if (!askedOf(q, pupil)) {
                continue;
            }
            int chosen = q.truth;
            if (draw() >= knows(q, ability(pupil))) {
                const double total = q.weights[0] + q.weights[1] + q.weights[2] + q.weights[3];
                double pick = draw() * total;
                chosen = 4;
                for (int option = 1; option <= 4; ++option) {
                    if (q.weights[option - 1] > 0 && pick < q.weights[option - 1]) {
                        chosen = option;
                        break;
                    }
                    pick -= q.weights[option - 1];
                }
            }
            answers.push_back(
                {"20.12.2026",
                 std::to_string(pupil / 60) + ":" + std::to_string(pupil % 60) + ":00",
                 "Ученик " + std::to_string(pupil) + " 9А", "Физика", ++place, q.picture, q.hash,
                 q.key, chosen, pupil / 2 % 10 == 0, q.baseSeconds + pupil % 5});
        }
    }
    return answers;
}

const QuestionStatistics* rowOf(const std::vector<QuestionStatistics>& rows, const Generated& q) {
    for (const QuestionStatistics& row : rows) {
        if (row.picture == q.picture && row.pictureHash == q.hash) {
            return &row;
        }
    }
    return nullptr;
}

TEST(QuestionStatistics, AGeneratedClassGivesTheFiguresAndFlagsItWasGeneratedWith) {
    const std::vector<QuestionStatistics> rows = questionStatistics(generatedClass());
    ASSERT_EQ(rows.size(), kQuestions.size());
    for (const Generated& q : kQuestions) {
        SCOPED_TRACE(q.picture + " " + q.hash);
        const QuestionStatistics* row = rowOf(rows, q);
        ASSERT_NE(row, nullptr);
        const std::size_t asked = q.hash.starts_with('m') ? kPupils / 2 : kPupils;
        EXPECT_EQ(row->asked, asked);
        EXPECT_EQ(row->rightAnswer, q.key);
        const std::array<double, 4> expected = expectedShares(q);
        for (int option = 1; option <= 4; ++option) {
            const double share = expected[option - 1];
            // Four standard errors of a share of `asked` answers.
            const double tolerance = 4 * std::sqrt(share * (1 - share) / asked) + 1e-9;
            EXPECT_NEAR(row->optionShare[option - 1], share, tolerance) << option;
            EXPECT_EQ(row->chosen[option - 1],
                      static_cast<std::size_t>(std::lround(row->optionShare[option - 1] * asked)));
        }
        EXPECT_DOUBLE_EQ(row->shareRight, row->optionShare[q.key - 1]);
        EXPECT_DOUBLE_EQ(row->medianSeconds, q.baseSeconds + 2);
        EXPECT_EQ(row->revealed, asked / 10);
        std::vector<Kind> kinds;
        std::vector<int> options;
        for (const QuestionFlag& flag : row->flags) {
            kinds.push_back(flag.kind);
            if (flag.option != 0) {
                options.push_back(flag.option);
            }
        }
        EXPECT_EQ(kinds, q.flags);
        EXPECT_EQ(options, q.flaggedOptions);
    }

    // The discrimination follows a: strong for «средний», weak for «слабый», below zero where
    // the weaker know more or the key is wrong.
    const auto d = [&](const std::string& hash) {
        for (const Generated& q : kQuestions) {
            if (q.hash == hash) {
                return rowOf(rows, q)->discrimination.value_or(-99);
            }
        }
        return -99.0;
    };
    EXPECT_GT(d("m1"), 0.5);
    EXPECT_GT(d("w1"), 0.0);
    EXPECT_LT(d("w1"), d("m1") - 0.2);
    EXPECT_LT(d("r1"), -0.3);
    EXPECT_LT(d("k1"), -0.3);

    // The wrong key names the option the class chooses and the one the file holds.
    const QuestionStatistics* key = rowOf(rows, kQuestions[6]);
    EXPECT_EQ(key->mostChosenWrong, 2);
    EXPECT_NE(key->flags[1].reason.find("неверный ответ 2 (Б) выбирают чаще верного 3 (В)"),
              std::string::npos)
        << key->flags[1].reason;
}

TEST(QuestionStatistics, VersionsOfAPictureAreKeptApartAndNumberedInTheOrderMet) {
    const std::vector<QuestionStatistics> rows = questionStatistics(generatedClass());
    const QuestionStatistics* first = rowOf(rows, kQuestions[2]);
    const QuestionStatistics* second = rowOf(rows, kQuestions[3]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->version, 1);
    EXPECT_EQ(second->version, 2);
    EXPECT_EQ(second - first, 1);                            // beside each other, by picture name
    EXPECT_GT(second->shareRight, first->shareRight + 0.1);  // the easier version
    // A corrected key makes a new version too.
    std::vector<AnsweredQuestion> answers(
        12, AnsweredQuestion{"1.1.2026", "9:00:00", "Ян", "Т", 1, "q.png", "aa", 2, 2});
    answers.back().right = 3;
    const auto keyed = questionStatistics(answers);
    ASSERT_EQ(keyed.size(), 2u);
    EXPECT_EQ(keyed[1].version, 2);
    EXPECT_EQ(keyed[1].rightAnswer, 3);
}

TEST(QuestionStatistics, FewAnswersRaiseNoFlagAndOneTestGivesNoDiscrimination) {
    std::vector<AnsweredQuestion> answers;
    for (int i = 0; i < 4; ++i) {  // one pupil's test, the same question four times
        answers.push_back({"1.1.2026", "9:00:00", "Ян", "Т", i + 1, "q.png", "aa", 1, 2, false,
                           static_cast<double>(i * i)});
    }
    const auto rows = questionStatistics(answers);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].shareRight, 0);
    EXPECT_TRUE(rows[0].flags.empty());
    EXPECT_FALSE(rows[0].discrimination);
    EXPECT_DOUBLE_EQ(rows[0].medianSeconds, 2.5);  // of 0 1 4 9
    EXPECT_EQ(rows[0].mostChosenWrong, 2);
    EXPECT_TRUE(questionStatistics(std::vector<AnsweredQuestion>{}).empty());
}

TEST(QuestionStatistics, TheTableIsWrittenAsASpreadsheetFile) {
    QuestionStatistics q;
    q.picture = "=q1.png";
    q.pictureHash = "ab";
    q.title = "Физика; 9 класс";
    q.rightAnswer = 2;
    q.asked = 4;
    q.right = 1;
    q.shareRight = 0.25;
    q.optionShare = {0.5, 0.25, 0.25, 0};
    q.mostChosenWrong = 1;
    q.discrimination = -0.5;
    q.medianSeconds = 7.25;
    q.revealed = 1;
    q.lastDate = "20.12.2026";
    q.flags = {{Kind::OptionNobodyPicks, "ответ 4 (Г) не выбрал никто"},
               {Kind::TooHard, "слишком трудный"}};
    const std::string csv = questionStatisticsCsv({q});
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFРисунок;Версия;Хэш рисунка;Набор;"));
    EXPECT_TRUE(
        csv.ends_with("\r\n'=q1.png;1;ab;\"Физика; 9 класс\";2 (Б);4;25,0;50,0;25,0;25,0;"
                      "0,0;1 (А);-0,50;7,2;1;20.12.2026;\"ответ 4 (Г) не выбрал никто; "
                      "слишком трудный\"\r\n"))
        << csv;
}

}  // namespace
}  // namespace quiz
