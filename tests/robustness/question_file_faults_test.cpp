// Question files near the 1 MiB the trainer takes, as a teacher's editor or a wrong file renamed
// can leave them: each loads exactly what it holds or fails with a short message that names the
// file and the line; one past the cap is refused, naming it.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "quiz/questions/question_file.h"
#include "quiz/session/quiz.h"
#include "quiz/storage/file_limits.h"
#include "quiz/text/error.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testolet::testing::FixedClock;
using testolet::testing::ScriptedDialogs;
using testolet::testing::TempFolder;

// What the cases fill: all but a little of what the trainer takes.
constexpr std::size_t kNearlyTheCap = kMaxQuestionFileBytes - 4096;

// Enough copies of piece to fill kNearlyTheCap.
std::size_t copiesFor(const std::string& piece) {
    return kNearlyTheCap / piece.size() + 1;
}
std::string times(const std::string& piece, std::size_t copies) {
    std::string text;
    text.reserve(piece.size() * copies);
    for (std::size_t i = 0; i < copies; ++i) {
        text += piece;
    }
    return text;
}
std::string repeated(const std::string& piece) {
    return times(piece, copiesFor(piece));
}

const std::string kWindows1251Word = "\xD4\xE8\xE7\xE8\xEA\xE0 ";  // "Физика "

std::string hundredQuestions() {
    std::string text = "Т\r\n";
    for (int k = 1; k <= 100; ++k) {
        text += "p" + std::to_string(k) + ".png," + std::to_string(k % 4 + 1) + "\r\n";
    }
    return text;
}

struct HugeCase {
    const char* label;
    std::function<std::string()> bytes;
    // Loads: the title's size in bytes, the question count and the first picture name's size.
    std::size_t titleSize = 0;
    int questions = 0;
    std::size_t pictureSize = 0;
    // Fails: the kind and a part of the message.
    std::optional<ErrorKind> failure = std::nullopt;
    std::string messagePart = {};
};

class HugeQuestionFile : public ::testing::TestWithParam<HugeCase> {
  protected:
    TempFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    Quiz quiz{dialogs, folder.path(), clock};
};

TEST_P(HugeQuestionFile, LoadsWhatItHoldsOrFailsBriefly) {
    const HugeCase& c = GetParam();
    const std::string bytes = c.bytes();
    ASSERT_GE(bytes.size(), kNearlyTheCap);
    folder.write("Коды.txt", bytes);
    if (!c.failure) {
        const std::string title = quiz.loadQuestionFile();
        EXPECT_EQ(title.size(), c.titleSize);
        EXPECT_EQ(quiz.questionTotal(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(quiz.pictureFile(1).size(), c.pictureSize);
        }
        return;
    }
    try {
        quiz.loadQuestionFile();
        FAIL() << "loaded " << quiz.questionTotal() << " questions";
    } catch (const QuizError& error) {
        const std::string message = error.what();
        EXPECT_EQ(error.kind(), *c.failure) << message;
        EXPECT_NE(message.find("«Коды.txt»"), std::string::npos) << message;
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        EXPECT_LT(message.size(), 600u) << "a message a pupil can read";
    }
    EXPECT_EQ(quiz.questionTotal(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HugeQuestionFile,
    ::testing::Values(
        HugeCase{"BlankLinesAfterTheLastAnswer",
                 [] { return hundredQuestions() + repeated(" \t\r\n\n\r"); }, 2, 100, 6},
        HugeCase{"QuotedTitle", [] { return "\"" + repeated("Физика, ") + "\"\r\na.png,1\r\n"; }, 0,
                 0, 0, ErrorKind::BadQuestionFile,
                 "строка 1: название теста «Физика, Физика, Физика, Физика, Физика, …» длиной " +
                     std::to_string(copiesFor("Физика, ") * 8) + " знаков"},
        HugeCase{"Windows1251Title", [] { return repeated(kWindows1251Word) + "\r\na,1"; }, 0, 0, 0,
                 ErrorKind::BadQuestionFile, "не длиннее 1000 знаков. Сократите название."},
        HugeCase{"PastTheCap",
                 [] { return hundredQuestions() + times(" ", kMaxQuestionFileBytes); }, 0, 0, 0,
                 ErrorKind::FileUnreadable, "он больше 1 МиБ"},
        HugeCase{"PictureName", [] { return "T\r\n" + repeated("рисунок") + ",2\r\n"; }, 1, 1,
                 repeated("рисунок").size()},
        HugeCase{"QuestionAfterQuestion", [] { return "T\r\n" + repeated("a.png,1\r\n"); }, 0, 0, 0,
                 ErrorKind::SubscriptOutOfRange, "больше 100 вопросов"},
        HugeCase{"AnswerValue", [] { return "T\r\na.png," + repeated("7"); }, 0, 0, 0,
                 ErrorKind::BadQuestionFile, "строка 2"},
        HugeCase{"UnclosedQuoteSwallowsTheRest",
                 [] { return "T\r\n\"a.png,1\r\n" + repeated("b.png,2\r\n"); }, 0, 0, 0,
                 ErrorKind::BadQuestionFile, "строка 2, вопрос 1: кавычка перед «a.png,1…»"},
        HugeCase{"BlanksBeforeAPictureWithoutAnswer",
                 [] { return "T\r\n" + repeated(" ") + "a.png\r\n"; }, 0, 0, 0,
                 ErrorKind::InputPastEnd, "строка 2"},
        HugeCase{"CommasOnly", [] { return repeated(","); }, 0, 0, 0, ErrorKind::BadQuestionFile,
                 "пустой номер верного ответа"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quiz

namespace quiz {
namespace {

using namespace std::string_literals;

struct ControlCase {
    const char* label;
    std::string bytes;
    std::string shown;  // how the offending value appears in the message
};

class ControlCharacters : public ::testing::TestWithParam<ControlCase> {};

// A file saved as UTF-16, or a stray zero byte, puts control characters into a value; the
// message shows them and still says what is wrong, to its last word.
TEST_P(ControlCharacters, AreShownAndLeaveTheMessageWhole) {
    try {
        parseQuestionFile(GetParam().bytes, "Коды.txt");
        FAIL() << "loaded";
    } catch (const QuizError& error) {
        const std::string message = error.what();  // what() ends at the first zero byte
        EXPECT_NE(message.find(GetParam().shown), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with(".")) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlCharacters,
    ::testing::Values(
        ControlCase{"ZeroByteInAnswer", "T\r\na.png,\0001\r\n"s, "«␀1»"},
        ControlCase{"ZeroByteInPictureWithoutAnswer", "T\r\n\"a\000.png\""s, "«a␀.png»"},
        ControlCase{"LineBreakInQuotedAnswer", "T\r\na.png,\"1\r\n2\"", "«1␍␊2»"},
        ControlCase{"Utf16WithoutByteOrderMark", "T\000\r\000\n\000a\000,\0001\000"s, "␀"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quiz
