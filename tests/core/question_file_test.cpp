/*
 * Checks how the bytes of a question file become a title and questions, and how a Quiz loads such
 * a file from its folder. The first half calls the parser directly with tables of good and bad
 * texts; a bad text must throw a QuizError whose kind and message point to the spot. The second
 * half writes real files into a temporary folder and checks the loaded record, the errors for a
 * missing or unreadable file, and the index limits of the accessors.
 */
#include "quiz/questions/question_file.h"

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "quiz/session/quiz.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testolet::testing::FixedClock;
using testolet::testing::ScriptedDialogs;
using testolet::testing::TempFolder;
using namespace std::string_literals;

std::string hundredQuestions(int count) {
    std::string text = "Тест\r\n";
    for (int k = 1; k <= count; ++k) {
        text += "p" + std::to_string(k) + ".png," + std::to_string(k % 4 + 1) + "\r\n";
    }
    return text;
}

// A line end separates fields just as a comma does, so both texts hold the same five fields. The
// second one also has a blank before the last answer and no final line end, and neither may
// matter.
TEST(QuestionFile, OneFieldALineAndOneQuestionALineReadAlike) {
    const QuestionSet byField = parseQuestionFile("Физика\r\na.png\r\n3\r\nb.png\r\n1\r\n", "f");
    const QuestionSet byLine = parseQuestionFile("Физика\r\na.png,3\r\nb.png, 1", "f");
    // The sizes must be right before the loop below indexes both lists.
    ASSERT_EQ(byField.questions.size(), 2u);
    ASSERT_EQ(byLine.questions.size(), 2u);
    EXPECT_EQ(byField.title, "Физика");
    EXPECT_EQ(byLine.title, "Физика");
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(byField.questions[i].pictureFile, byLine.questions[i].pictureFile);
        EXPECT_EQ(byField.questions[i].rightAnswer, byLine.questions[i].rightAnswer);
    }
    EXPECT_EQ(byLine.questions[1].rightAnswer, 1);
}

// A text that must load. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct LoadCase {
    const char* name;
    std::string bytes;
    std::string title;
    std::vector<std::pair<std::string, int>> questions;
};

class QuestionFileLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(QuestionFileLoads, GivesTitleAndQuestions) {
    const QuestionSet set = parseQuestionFile(GetParam().bytes, "Коды.txt");
    EXPECT_EQ(set.title, GetParam().title);
    // Reduced to pairs of picture and answer, so that a whole list compares at once; the line
    // number kept with a question is left out.
    std::vector<std::pair<std::string, int>> questions;
    for (const Question& q : set.questions) {
        questions.emplace_back(q.pictureFile, q.rightAnswer);
    }
    EXPECT_EQ(questions, GetParam().questions);
}

// Several rows sit close to a rule's edge. Blank lines between fields are skipped, yet a quoted
// empty string counts as a field and gives a question with an empty picture name. Quotes keep a
// comma inside its field. A title of 007 stays text with its zeros, while an answer of 03 or +2 is
// read as a number. The same Cyrillic names load from Windows-1251 bytes and from UTF-8, with or
// without a byte order mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionFileLoads,
    ::testing::Values(
        LoadCase{"TitleOnly", "Физика\r\n", "Физика", {}},
        LoadCase{"NoFinalLineEnd", "T\r\na.png\r\n2", "T", {{"a.png", 2}}},
        LoadCase{"TrailingBlankLines", "T\r\na.png\r\n2\r\n\r\n  \r\n\t\n", "T", {{"a.png", 2}}},
        LoadCase{"LinuxLineEnds", "T\na.png\n2\nb.png,4\n", "T", {{"a.png", 2}, {"b.png", 4}}},
        LoadCase{"OldMacLineEnds", "T\ra.png\r2\r", "T", {{"a.png", 2}}},
        LoadCase{"QuotedTitleWithCommas",
                 "\"Физика, 11 класс\"\r\na.png,1",
                 "Физика, 11 класс",
                 {{"a.png", 1}}},
        LoadCase{"QuotedPictureWithComma", "T\r\n\"a,b.png\",3", "T", {{"a,b.png", 3}}},
        LoadCase{"SpacesBeforeAnswer", "T\r\na.png\r\n   3\r\n", "T", {{"a.png", 3}}},
        LoadCase{"NumericTitleKeepsDigits", "007\r\na.png,1", "007", {{"a.png", 1}}},
        LoadCase{"Windows1251Names",
                 "\xD4\xE8\xE7\xE8\xEA\xE0\r\n\xE2\xEE\xEF\xF0\xEE\xF1.png,4",
                 "Физика",
                 {{"вопрос.png", 4}}},
        LoadCase{"Utf8Names", "Физика\r\nвопрос.png,4", "Физика", {{"вопрос.png", 4}}},
        LoadCase{
            "Utf8WithBom", "\xEF\xBB\xBFФизика\r\nвопрос.png,4", "Физика", {{"вопрос.png", 4}}},
        LoadCase{"BlankLinesBetweenFieldsAreSkipped",
                 "T\r\n\r\na.png,2\r\n \t\r\nb.png\r\n\r\n3\r\n",
                 "T",
                 {{"a.png", 2}, {"b.png", 3}}},
        LoadCase{"QuotedEmptyPictureNameIsAField", "T\r\n\"\"\r\n1\r\n", "T", {{"", 1}}},
        LoadCase{"AnswerWithPlusOrLeadingZero",
                 "T\r\na.png,+2\r\nb.png,03",
                 "T",
                 {{"a.png", 2}, {"b.png", 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that must be refused, with the error kind and the pieces its message has to contain. The
// wording between those pieces is left free.
struct FailCase {
    const char* name;
    std::string bytes;
    ErrorKind kind;
    std::vector<std::string> messageParts;
};

class QuestionFileFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(QuestionFileFails, WithAClearMessage) {
    try {
        parseQuestionFile(GetParam().bytes, "Коды.txt");
        // Records a failure and returns without throwing, so the catch below does not see it.
        FAIL() << "loaded";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), GetParam().kind);
        for (const std::string& part : GetParam().messageParts) {
            EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
                << error.what() << "\nlacks: " << part;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionFileFails,
    ::testing::Values(
        FailCase{"Empty", "", ErrorKind::InputPastEnd, {"«Коды.txt»", "пуст"}},
        FailCase{"PictureWithoutAnswer",
                 "T\r\na.png,1\r\nb.png\r\n",
                 ErrorKind::InputPastEnd,
                 {"«Коды.txt»", "вопроса 2", "строка 3", "«b.png»", "нет номера верного ответа"}},
        FailCase{"MoreThanHundred",
                 hundredQuestions(101),
                 ErrorKind::SubscriptOutOfRange,
                 {"в файле «Коды.txt» больше 100 вопросов", "строке 102"}},
        FailCase{"LetterAnswer",
                 "T\r\na.png\r\nБ\r\n",
                 ErrorKind::BadQuestionFile,
                 {"«Коды.txt»", "строка 3", "«Б»", "от 1 до 4"}},
        FailCase{"ZeroAnswer", "T\r\na.png,0", ErrorKind::BadQuestionFile, {"строка 2", "«0»"}},
        FailCase{"FiveAnswer",
                 "T\r\na.png,1\r\nb.png,5",
                 ErrorKind::BadQuestionFile,
                 {"строка 3", "вопроса 2", "«5»"}},
        FailCase{"EmptyAnswer",
                 "T\r\na.png,,b.png,1",
                 ErrorKind::BadQuestionFile,
                 {"строка 2", "пустой номер верного ответа"}},
        FailCase{"FractionAnswer", "T\r\na.png,2.5", ErrorKind::BadQuestionFile, {"«2.5»"}},
        FailCase{"AnswerForgottenMidFile",
                 "T\r\na.png\r\nb.png,2\r\n",
                 ErrorKind::BadQuestionFile,
                 {"у вопроса 1 (строка 2, картинка «a.png») нет номера верного ответа",
                  "в строке 3 уже следующая картинка «b.png»"}},
        FailCase{"UnquotedCommaInTitle",
                 "Физика, 11 класс\r\na.png,1\r\n",
                 ErrorKind::BadQuestionFile,
                 {"«Коды.txt», строка 1: в названии теста «Физика, 11 класс» есть запятая",
                  "Заключите название в двойные кавычки: \"Физика, 11 класс\"."}},
        FailCase{"NoTitle",
                 "q01.png,2\r\nq02.png,4\r\n",
                 ErrorKind::BadQuestionFile,
                 {"«Коды.txt», строка 1: первая строка «q01.png,2» — уже вопрос",
                  "первой строкой файла должно быть название теста"}},
        FailCase{"BlankForComma",
                 "T\r\nq1.png 2\r\nq2.png 3\r\n",
                 ErrorKind::BadQuestionFile,
                 {"строка 2, вопрос 1:", "«q1.png 2» разделены пробелом",
                  "должна запятая: «q1.png,2»."}},
        FailCase{"SemicolonForComma",
                 "T\r\nq1.png;2\r\n",
                 ErrorKind::BadQuestionFile,
                 {"строка 2, вопрос 1:", "разделены точкой с запятой", "«q1.png,2»"}},
        FailCase{"TabForComma",
                 "T\r\nq1.png\t2\r\nq2.png,1\r\n",
                 ErrorKind::BadQuestionFile,
                 {"строка 2, вопрос 1:", "«q1.png␉2» разделены знаком табуляции"}},
        FailCase{"QuoteNeverClosed",
                 "T\r\nq1.png,1\r\n\"q2.png,2\r\nq3.png,3\r\n",
                 ErrorKind::BadQuestionFile,
                 {"строка 3, вопрос 2: кавычка перед «q2.png,2…» открыта в этой строке и нигде "
                  "не закрыта",
                  "весь остаток файла"}},
        FailCase{"Utf16",
                 "\xFF\xFET\0\n\0q\0,\0001\0"s,
                 ErrorKind::BadQuestionFile,
                 {"строка 1: файл сохранён в кодировке UTF-16", "Windows-1251"}},
        FailCase{"BlankLineKeepsTheLineNumbers",
                 "T\r\na.png,1\r\n\r\nb.png,5\r\n",
                 ErrorKind::BadQuestionFile,
                 {"строка 4: у вопроса 2 номер верного ответа «5»"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The message quotes the bad value, so a damaged file could otherwise fill the screen: 5000
// letters must shrink to an excerpt that ends in an ellipsis inside the quotation marks.
TEST(QuestionFile, ALongBadValueIsCutInTheMessage) {
    try {
        parseQuestionFile("T\r\na.png," + std::string(5000, 'x'), "Коды.txt");
        FAIL();
    } catch (const QuizError& error) {
        // Counts bytes, and a Cyrillic letter takes two of them in UTF-8.
        EXPECT_LT(std::string(error.what()).size(), 400u);
        EXPECT_NE(std::string(error.what()).find("xxx…»"), std::string::npos);
    }
}

// A quiz over an empty temporary folder; each test puts there what it needs before loading. The
// quiz comes last because it is built from the other members.
class QuizLoading : public ::testing::Test {
  protected:
    TempFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    Quiz quiz{dialogs, folder.path(), clock};
};

// The largest file allowed. Question 1 has answer 1 % 4 + 1 = 2 and question 100 has 100 % 4 + 1 =
// 1.
TEST_F(QuizLoading, HundredQuestionsFillTheRecord) {
    folder.write("Коды.txt", hundredQuestions(100));
    EXPECT_EQ(quiz.loadQuestionFile(), "Тест");
    EXPECT_EQ(quiz.questionTotal(), 100);
    EXPECT_EQ(quiz.pictureFile(1), "p1.png");
    EXPECT_EQ(quiz.rightAnswer(1), 2);
    EXPECT_EQ(quiz.pictureFile(100), "p100.png");
    EXPECT_EQ(quiz.rightAnswer(100), 1);
    // Index 0 is accepted and gives an empty name, since questions are numbered from 1.
    EXPECT_EQ(quiz.pictureFile(0), "");
    // Loading alone plans nothing and shows no question; both values stay 0 until a pupil
    // registers.
    EXPECT_EQ(quiz.plannedCount(), 0);
    EXPECT_EQ(quiz.position(), 0);
}

TEST_F(QuizLoading, AMissingFileNamesFileAndFolder) {
    try {
        quiz.loadQuestionFile();
        FAIL();
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileNotFound);
        const std::string message = error.what();
        EXPECT_NE(message.find("«Коды.txt»"), std::string::npos) << message;
        // Only the folder's last part is looked for, so the message is free in how it shows the
        // rest of the path.
        EXPECT_NE(message.find(textOf(folder.path().filename())), std::string::npos) << message;
    }
}

TEST_F(QuizLoading, AFolderInPlaceOfTheFileIsUnreadable) {
    // Something with the right name exists, so the error must differ from that for a missing file
    // and say that it is a folder.
    std::filesystem::create_directory(pathIn(folder.path(), "Коды.txt"));
    try {
        quiz.loadQuestionFile();
        FAIL();
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileUnreadable);
        EXPECT_NE(std::string(error.what()).find("папка"), std::string::npos);
    }
}

TEST_F(QuizLoading, AccessorsRefuseIndicesOutsideTheRecord) {
    // Just below the range, just above it, and the largest value an int16_t can hold.
    for (const std::int16_t index : {-1, 101, 32767}) {
        EXPECT_THROW(quiz.pictureFile(index), QuizError);
        EXPECT_THROW(quiz.rightAnswer(index), QuizError);
        EXPECT_THROW(quiz.order(index), QuizError);
    }
    // The upper limit belongs to the fixed record, not to the loaded questions: 100 is accepted
    // though no file was read.
    EXPECT_NO_THROW(quiz.order(100));
}

}  // namespace
}  // namespace quiz
