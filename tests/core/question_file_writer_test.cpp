/*
 * Checks the writer of question files against the loader that has to read its output. One test
 * fixes the exact bytes, a table sends question sets through formatQuestionFile and
 * parseQuestionFile and compares both ends, and a second table lists sets the writer must refuse
 * because they break a limit or could not be read back unchanged. The refusals are QuizErrors of
 * kind BadQuestionFile that name the offending value.
 */
#include "quiz/questions/question_file_writer.h"

#include <gtest/gtest.h>

#include "quiz/text/error.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

// Builds a set from pairs of picture and answer. The line number is left at 0, as only reading a
// file gives it a value.
QuestionSet setOf(std::string title, std::vector<std::pair<std::string, int>> questions) {
    QuestionSet set;
    set.title = std::move(title);
    for (auto& [picture, right] : questions) {
        set.questions.push_back({picture, static_cast<std::int16_t>(right), 0});
    }
    return set;
}

TEST(QuestionFileWriter, WritesWindows1251WithCrLfTheTitleQuotedAndOneQuestionALine) {
    const std::string bytes =
        formatQuestionFile(setOf("Механика", {{"q01.png", 2}, {"q02.png", 4}}));
    // The title is quoted even without a comma in it, while plain picture names are not. Both
    // lines and bytes count, so the expected text goes through the same Windows-1251 encoding.
    EXPECT_EQ(bytes, encodeWindows1251("\"Механика\"\r\nq01.png,2\r\nq02.png,4\r\n").bytes);
    EXPECT_EQ(detectEncoding(bytes), TextEncoding::Windows1251);
}

struct RoundTrip {
    const char* name;
    QuestionSet set;
};

class QuestionFileWriterRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Writes, reads back and compares the title, pictures and answers. The line number is checked
// against the layout, not against the written set, whose lines are 0.
TEST_P(QuestionFileWriterRoundTrip, TheLoaderReadsBackWhatWasWritten) {
    const QuestionSet& written = GetParam().set;
    const QuestionSet read = parseQuestionFile(formatQuestionFile(written), "Коды.txt");
    EXPECT_EQ(read.title, written.title);
    ASSERT_EQ(read.questions.size(), written.questions.size());
    for (std::size_t i = 0; i < read.questions.size(); ++i) {
        EXPECT_EQ(read.questions[i].pictureFile, written.questions[i].pictureFile) << i;
        EXPECT_EQ(read.questions[i].rightAnswer, written.questions[i].rightAnswer) << i;
        EXPECT_EQ(read.questions[i].line, static_cast<int>(i) + 2) << "one question a line";
    }
}

// Exactly the largest set allowed; hundredOne adds one more to it to cross the limit.
QuestionSet hundred() {
    QuestionSet set = setOf("Сто", {});
    for (int k = 1; k <= 100; ++k) {
        set.questions.push_back({"p" + std::to_string(k) + ".png", std::int16_t(k % 4 + 1), 0});
    }
    return set;
}

// The risky values are those a reader could split or trim: commas and blanks at the ends, in the
// title as well as in a picture name. An empty title must also survive as a field, or the first
// picture would move into its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionFileWriterRoundTrip,
    ::testing::Values(
        RoundTrip{"TitleOnly", setOf("Физика", {})},
        RoundTrip{"EmptyTitle", setOf("", {{"a.png", 1}})},
        RoundTrip{"TitleWithCommasAndNumber", setOf("Тест 1, часть 2, 2024", {{"a.png", 3}})},
        RoundTrip{"NumericTitle", setOf("007", {{"a.png", 3}})},
        RoundTrip{"TitleWithBlanksAtItsEnds", setOf("  Оптика  ", {{"a.png", 4}})},
        RoundTrip{"NameWithComma", setOf("T", {{"рис,1.png", 2}, {"b.png", 1}})},
        RoundTrip{"NameWithBlanksAtItsEnds", setOf("T", {{" a.png ", 2}})},
        RoundTrip{"CyrillicNameInSubfolder", setOf("T", {{"рисунки/вопрос №1.png", 2}})},
        RoundTrip{"HundredQuestions", hundred()}),
    [](const auto& info) { return std::string(info.param.name); });

// A set that must not be written and a piece of the message that has to name the reason.
struct Refusal {
    const char* name;
    QuestionSet set;
    std::string inMessage;
};

class QuestionFileWriterRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(QuestionFileWriterRefuses, WithAMessageNamingTheValue) {
    try {
        formatQuestionFile(GetParam().set);
        FAIL() << "written";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::BadQuestionFile);
        EXPECT_NE(std::string(error.what()).find(GetParam().inMessage), std::string::npos)
            << error.what();
    }
}

QuestionSet hundredOne() {
    QuestionSet set = hundred();
    set.questions.push_back({"p101.png", 1, 0});
    return set;
}

// Quotes, line ends, tabs and characters outside Windows-1251 are refused, not replaced. The last
// row can be encoded, but its bytes would be taken for UTF-8 on loading and come back as another
// title.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionFileWriterRefuses,
    ::testing::Values(Refusal{"HundredOneQuestions", hundredOne(), "вопросов в наборе: 101"},
                      Refusal{"AnswerZero", setOf("T", {{"a.png", 1}, {"b.png", 0}}),
                              "у вопроса 2 верный ответ 0"},
                      Refusal{"AnswerFive", setOf("T", {{"a.png", 5}}), "верный ответ 5"},
                      Refusal{"EmptyName", setOf("T", {{"", 1}}), "у вопроса 1 нет имени картинки"},
                      Refusal{"QuoteInTitle", setOf("Закон \"Ома\"", {}),
                              "в названии теста «Закон \"Ома\"»"},
                      Refusal{"LineEndInTitle", setOf("Два\r\nтеста", {}), "управляющий символ 13"},
                      Refusal{"TabInName", setOf("T", {{"a\t.png", 1}}), "управляющий символ 9"},
                      Refusal{"QuoteInName", setOf("T", {{"a\".png", 1}}), "двойная кавычка"},
                      Refusal{"NotInWindows1251", setOf("Δ-метод", {}), "символ «Δ»"},
                      // Its Windows-1251 bytes are "Тест" in UTF-8, and the loader would read that.
                      Refusal{"Windows1251ThatReadsAsUtf8", setOf("РўРµСЃС‚", {{"a.png", 1}}),
                              "в названии теста «РўРµСЃС‚» такое сочетание букв"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quiz
