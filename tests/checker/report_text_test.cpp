/*
 * Pins the Russian wording of the check's report, using problems and check results built by hand,
 * so no question file or picture is read. Single problems go through problemText, and whole
 * results go through summaryLine, informationText and reportText, which joins the parts in a fixed
 * order. The whole-result tests start from checkWith, which fills in a plausible set of 21
 * questions, and then change only what they are about. Problems decide the verdict, while notices
 * are listed without changing it.
 */
#include "checker/report_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/questions/problem_text.h"
#include "quiz/text/count_text.h"
#include "quiz/text/text_codec.h"

namespace testolet::check {
namespace {

using quiz::countOf;
using quiz::informationText;
using quiz::problemText;
using quiz::summaryLine;

using quiz::EncodingFault;
using quiz::ForeignEncoding;
using quiz::Problem;
using quiz::ProblemKind;

TEST(CountOf, TakesTheRussianFormForTheNumber) {
    // The last digit picks the form, except that 11 to 14 take the third form whatever they end
    // in: 21 gives «вопрос» but 11 and 111 give «вопросов», and 22 gives «вопроса» but 12 and 112
    // do not.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0 вопросов"},   {1, "1 вопрос"},       {2, "2 вопроса"},      {4, "4 вопроса"},
        {5, "5 вопросов"},   {11, "11 вопросов"},   {12, "12 вопросов"},   {14, "14 вопросов"},
        {21, "21 вопрос"},   {22, "22 вопроса"},    {25, "25 вопросов"},   {100, "100 вопросов"},
        {101, "101 вопрос"}, {111, "111 вопросов"}, {112, "112 вопросов"}, {123, "123 вопроса"},
    };
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(countOf(n, "вопрос", "вопроса", "вопросов"), expected);
    }
}

// One problem and the complete sentence it must produce; the comparison is for equality, so a
// changed comma fails the case.
struct TextCase {
    Problem problem;
    std::string expected;
};

// The report's lines, word for word, for one problem of each kind that a file shows.
TEST(ProblemText, NamesTheLineTheQuestionAndTheValue) {
    // Built apart from the table because the earlier use is set field by field after the five
    // leading values: kind, line, question, value and detail. With sameAnswer false the sentence
    // gains its ending about a different right answer.
    Problem repeated{ProblemKind::PictureRepeated, 9, 8, "q01.png", {}};
    repeated.earlierLine = 2;
    repeated.earlierQuestion = 1;
    repeated.sameAnswer = false;
    // A question number of 0 leaves «вопрос» out of the sentence, as for faults in the title, and
    // a line of 0 leaves out the place altogether, as for the missing file. Kinds that need more
    // than the five leading values name their fields. A missing picture called «q01.png 2» also
    // gets a hint about the comma, which «нет.png» does not.
    const std::vector<TextCase> cases = {
        {{ProblemKind::BadAnswer, 3, 2, "5", {}},
         "строка 3, вопрос 2: номер верного ответа «5», а нужно целое число от 1 до 4."},
        {{ProblemKind::BadAnswer, 4, 3, "", {}},
         "строка 4, вопрос 3: номер верного ответа пуст, а нужно целое число от 1 до 4."},
        {{ProblemKind::MissingAnswer, 7, 6, "q06.png", {}},
         "строка 7, вопрос 6: после картинки «q06.png» нет номера верного ответа."},
        {{.kind = ProblemKind::TooManyQuestions,
          .line = 102,
          .question = 101,
          .value = "z.png",
          .count = 104},
         "строка 102, вопрос 101: в файле 104 вопроса, а тренажёр берёт не больше 100; с "
         "картинки «z.png» начинается лишний 101-й."},
        {{ProblemKind::PictureMissing, 5, 4, "нет.png", {}},
         "строка 5, вопрос 4: картинки «нет.png» нет в папке."},
        {{ProblemKind::PictureMissing, 2, 1, "q01.png 2", {}},
         "строка 2, вопрос 1: картинки «q01.png 2» нет в папке (номер ответа отделяют от имени "
         "картинки запятой, а не пробелом)."},
        {{.kind = ProblemKind::PictureNameCase,
          .line = 6,
          .question = 5,
          .value = "Q05.PNG",
          .nameOnDisk = "q05.png"},
         "строка 6, вопрос 5: картинка «Q05.PNG» на диске называется «q05.png»: под Windows это "
         "сработает, а под Linux картинка не откроется."},
        {{ProblemKind::PictureOutsideFolder, 3, 2, "../../x.png",
          "в нём есть «..» — шаг вверх из папки набора"},
         "строка 3, вопрос 2: картинка «../../x.png» — не файл папки набора: в нём есть «..» — "
         "шаг вверх из папки набора. Положите картинку в папку набора и напишите её имя без "
         "полного пути и «..»."},
        {{.kind = ProblemKind::PictureTooLarge,
          .line = 8,
          .question = 7,
          .value = "big.png",
          .size = {700, 300}},
         "строка 8, вопрос 7: картинка «big.png» размером 700 × 300 больше поля картинки 649 × "
         "257 и закроет кнопки окна."},
        {repeated,
         "строка 9, вопрос 8: картинка «q01.png» уже была у вопроса 1 (строка 2), и там у неё "
         "другой верный ответ."},
        {{ProblemKind::QuestionFileMissing, 0, 0, "Коды.txt", "Не найден файл «Коды.txt»."},
         "в папке нет файла вопросов «Коды.txt»."},
        {{ProblemKind::UnquotedCommaInTitle, 1, 0, "Механика, 9 класс", {}},
         "строка 1: в названии теста «Механика, 9 класс» есть запятая, а без кавычек запятая "
         "отделяет название от первого вопроса. Заключите название в двойные кавычки: "
         "\"Механика, 9 класс\"."},
        {{ProblemKind::NoTitle, 1, 0, "q01.png,2", {}},
         "строка 1: первая строка «q01.png,2» — уже вопрос (имя картинки и номер ответа), а "
         "первой строкой файла должно быть название теста. Вставьте перед ней строку с "
         "названием в двойных кавычках."},
        {{.kind = ProblemKind::MissingComma,
          .line = 2,
          .question = 1,
          .value = "q01.png 2",
          .corrected = "q01.png,2",
          .standIn = quiz::CommaStandIn::Blank},
         "строка 2, вопрос 1: имя картинки и номер верного ответа в «q01.png 2» разделены "
         "пробелом, а разделять их должна запятая: «q01.png,2»."},
        {{.kind = ProblemKind::MissingComma,
          .line = 3,
          .question = 2,
          .value = "рис 2.png; 4",
          .corrected = "рис 2.png,4",
          .standIn = quiz::CommaStandIn::Semicolon},
         "строка 3, вопрос 2: имя картинки и номер верного ответа в «рис 2.png; 4» разделены "
         "точкой с запятой, а разделять их должна запятая: «рис 2.png,4»."},
        {{ProblemKind::QuoteNeverClosed, 4, 3, "q03.png,1\r\nq04.png,2\r\n", {}},
         "строка 4, вопрос 3: кавычка перед «q03.png,1…» открыта в этой строке и нигде не "
         "закрыта, поэтому весь остаток файла читается как одно поле. Поставьте закрывающую "
         "кавычку или уберите открывающую."},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(problemText(c.problem), c.expected);
    }
}

// An Encoding problem as the check reports it: the line, how, and the offending byte.
Problem encodingProblem(int line, EncodingFault fault, unsigned char byte = 0) {
    // The line is stored twice, in the problem and in its encoding record, and the two must agree.
    // The byte stays 0 for a fault that has no single offending byte, such as UTF-16.
    Problem problem{ProblemKind::Encoding, line, 0, "", {}};
    problem.encoding = ForeignEncoding{line, fault, byte};
    return problem;
}

TEST(ProblemText, TellsEachForeignEncodingApart) {
    // Only the beginning of each sentence is pinned, which leaves the advice after it free to
    // change. The two control bytes share one fault but not one remark: 0x00 brings the hint about
    // UTF-16, 0x1A a different one.
    const std::vector<std::pair<Problem, std::string>> cases = {
        {encodingProblem(1, EncodingFault::Utf16), "строка 1: файл сохранён в кодировке UTF-16"},
        {encodingProblem(4, EncodingFault::MixedWithUtf8, 0xEA),
         "строка 4: файл записан в UTF-8, но байт 0xEA в этой строке — из другой кодировки"},
        {encodingProblem(3, EncodingFault::UndefinedIn1251, 0x98),
         "строка 3: байт 0x98 не означает ни одной буквы в Windows-1251"},
        {encodingProblem(2, EncodingFault::ControlByte, 0x00),
         "строка 2: управляющий байт 0x00 (так бывает в файлах UTF-16)"},
        {encodingProblem(2, EncodingFault::ControlByte, 0x1A),
         "строка 2: управляющий байт 0x1A — в"},
    };
    for (const auto& [problem, start] : cases) {
        EXPECT_TRUE(problemText(problem).starts_with(start)) << problemText(problem);
    }
}

TEST(ProblemText, CutsALongValueOnACharacterBoundaryAndAtItsLineEnd) {
    std::string longName;
    // Eighty letters make 160 bytes. The sentence around the name takes 75 more, so an uncut
    // message would have 235 bytes and fail the limit of 160 + 60 below.
    for (int i = 0; i < 80; ++i) {
        longName += "ж";  // two bytes each: a byte count cut would split one
    }
    const std::string cut = problemText({ProblemKind::PictureMissing, 2, 1, longName, {}});
    // A cut in the middle of a letter would leave half of a two-byte sequence, which is not valid
    // UTF-8.
    EXPECT_TRUE(quiz::isValidUtf8(cut));
    EXPECT_NE(cut.find("…»"), std::string::npos);
    EXPECT_LT(cut.size(), longName.size() + 60);

    // A value taken from an open quote can span lines. Showing it only up to its first line break,
    // with an ellipsis, keeps the problem on one line of the report.
    const std::string multiLine =
        problemText({ProblemKind::UnclosedQuote, 2, 1, "a.png,1\nb.png,2\n", {}});
    EXPECT_NE(multiLine.find("«a.png,1…»"), std::string::npos) << multiLine;
    EXPECT_EQ(multiLine.find('\n'), std::string::npos);
}

quiz::SetCheck checkWith(std::vector<Problem> problems) {
    // The question count is a fixed number that does not follow from the problems passed in. At 21
    // it also makes the summary use the singular «вопрос».
    quiz::SetCheck check;
    check.questionFile = "/учитель/Коды.txt";
    check.encoding = quiz::TextEncoding::Windows1251;
    check.title = "Механика";
    check.questionCount = 21;
    // The vector is taken by value and moved in, so a caller can pass a braced list and the result
    // owns its problems.
    check.problems = std::move(problems);
    return check;
}

TEST(SummaryLine, GivesTitleCountAndVerdict) {
    EXPECT_EQ(summaryLine(checkWith({})), "Итог: тест «Механика», 21 вопрос — набор годится.");
    // The same problem is passed once and then three times: the summary counts entries without
    // merging equal ones, and the noun changes from «ошибка» to «ошибки».
    const Problem missing{ProblemKind::PictureMissing, 2, 1, "a.png", {}};
    EXPECT_EQ(summaryLine(checkWith({missing})),
              "Итог: тест «Механика», 21 вопрос — набор не годится: 1 ошибка.");
    EXPECT_EQ(summaryLine(checkWith({missing, missing, missing})),
              "Итог: тест «Механика», 21 вопрос — набор не годится: 3 ошибки.");
    // Built without checkWith, so title, encoding and count keep their defaults. The summary then
    // names the file by the last part of its path, with no folder.
    quiz::SetCheck noFile;
    noFile.questionFile = "/учитель/Коды.txt";
    noFile.problems = {{ProblemKind::QuestionFileMissing, 0, 0, "Коды.txt", {}}};
    EXPECT_EQ(summaryLine(noFile),
              "Итог: файл «Коды.txt», 0 вопросов — набор не годится: 1 ошибка.");
    quiz::SetCheck untitled = checkWith({{ProblemKind::NoTitle, 1, 0, "q01.png,2", {}}});
    // checkWith has set a title, so it must be cleared here. This result is as untitled as the one
    // above, yet it has questions and the summary says «без названия» instead of naming the file.
    untitled.title.clear();
    EXPECT_EQ(summaryLine(untitled),
              "Итог: тест без названия, 21 вопрос — набор не годится: 1 ошибка.");
}

TEST(ReportText, NoticesEachSkippedBlankLineWithoutCountingItAsAnError) {
    quiz::SetCheck check = checkWith({});
    // These go into notices and not into problems, which is why the text still says that no errors
    // were found and ends with the good verdict. Question 0 keeps «вопрос» out of both lines.
    check.notices = {{ProblemKind::BlankLineSkipped, 4, 0, {}, {}},
                     {ProblemKind::BlankLineSkipped, 9, 0, {}, {}}};
    const std::string text = reportText(check);
    EXPECT_NE(text.find("Ошибок не найдено.\n\nЗамечания (2):\n"
                        "  строка 4: пустая строка — тренажёр её пропускает (это не ошибка).\n"
                        "  строка 9: пустая строка — тренажёр её пропускает (это не ошибка).\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("— набор годится.\n")) << text;
}

TEST(InformationText, ShowsTheSpreadTheNumbersNeverRightAndTheLongestRun) {
    quiz::SetCheck check = checkWith({});
    // Index 0 stands for answer 1, so the leading zero is what produces the remark that answer 1
    // is never right. The four counts add up to the 21 questions of checkWith.
    check.answerSpread = {0, 6, 9, 6};
    // In order: the answer, the length, the first question, the first line and the last line. The
    // last question is not stored and has to be worked out: 4 + 5 - 1 = 8.
    check.longestRun = {3, 5, 4, 5, 9};
    const std::string text = informationText(check);
    EXPECT_NE(text.find("Кодировка файла: Windows-1251."), std::string::npos) << text;
    EXPECT_NE(text.find("Верные ответы по номерам: 1 — 0, 2 — 6, 3 — 9, 4 — 6. Ни разу не верен "
                        "ответ 1."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("ответ 3 у 5 вопросов подряд (вопросы 4–8, строки 5–9)."),
              std::string::npos)
        << text;
}

TEST(ReportText, ListsEveryProblemBeforeTheInformationAndEndsWithTheSummary) {
    const std::string text = reportText(checkWith({
        {ProblemKind::BadAnswer, 3, 2, "5", {}},
        {ProblemKind::PictureMissing, 5, 4, "нет.png", {}},
    }));
    // The heading and the first problem are searched for as one string, so nothing may stand
    // between them.
    const auto errors = text.find("Ошибки (2):\n  строка 3, вопрос 2:");
    const auto second = text.find("\n  строка 5, вопрос 4:");
    const auto information = text.find("Сведения:");
    // Both positions are asserted first because npos is the largest value: a missing second
    // problem would otherwise pass the order check below.
    ASSERT_NE(errors, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(errors, second);
    // The information section may be absent, since checkWith sets no answer spread; if it is
    // there, it must come after the last problem.
    EXPECT_TRUE(information == std::string::npos || second < information);
    EXPECT_TRUE(
        text.ends_with("\nИтог: тест «Механика», 21 вопрос — набор не годится: 2 ошибки.\n"))
        << text;
}

TEST(ReportText, ListsNoticesAfterTheProblemsAndTheSetStaysUsable) {
    quiz::SetCheck check = checkWith({});
    // Both notices concern descriptions, and each sentence names the picture as well as its
    // description file, with the folder where there is one.
    check.notices = {
        {.kind = ProblemKind::DescriptionMissing,
         .line = 2,
         .question = 1,
         .value = "q01.png",
         .descriptionFile = "q01.txt"},
        {.kind = ProblemKind::DescriptionTooLong,
         .line = 3,
         .question = 2,
         .value = "рис/q02.png",
         .descriptionFile = "рис/q02.txt"},
    };
    const std::string text = reportText(check);
    const auto notices = text.find(
        "Замечания (2):\n"
        "  строка 2, вопрос 1: у картинки «q01.png» нет описания «q01.txt»: ученику с программой "
        "экранного доступа не прочтут, что на ней.\n"
        "  строка 3, вопрос 2: описание «рис/q02.txt» картинки «рис/q02.png» длиннее 8192 байт: "
        "тренажёр прочтёт только его начало.\n");
    ASSERT_NE(notices, std::string::npos) << text;
    // A missing «Ошибок не найдено.» gives npos, which is not less than any found position, so
    // this one check covers both presence and order.
    EXPECT_LT(text.find("Ошибок не найдено."), notices);
    EXPECT_TRUE(text.ends_with("\nИтог: тест «Механика», 21 вопрос — набор годится.\n")) << text;
}

}  // namespace
}  // namespace testolet::check
