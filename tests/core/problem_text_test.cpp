#include "quiz/questions/problem_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quiz/questions/question_file.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testolet::testing::TempFolder;

// No file is an image: the pictures of these files are beside the point.
class NoImages : public ImageProbe {
  public:
    std::optional<PictureSize> sizeOf(const std::filesystem::path&) override {
        return std::nullopt;
    }
};

std::optional<Problem> firstOfKind(const SetCheck& check, ProblemKind kind) {
    for (const Problem& p : check.problems) {
        if (p.kind == kind) {
            return p;
        }
    }
    return std::nullopt;
}

std::string refusalOf(const std::string& bytes) {
    try {
        parseQuestionFile(bytes, kQuestionFileName);
    } catch (const QuestionFileError& error) {
        return error.what();
    }
    return "the file was loaded";
}

struct StandInCase {
    std::string line;
    CommaStandIn standIn;
    std::string corrected;
    std::string words;  // how the trainer and the check name what stands for the comma
};

// What stands in a missing comma's place is told by the reading, and the trainer's refusal and
// the check's line say it alike; a name with blanks or semicolons of its own keeps them.
TEST(ProblemText, TheCommaStandInIsTheReadingsAndBothTextsNameIt) {
    const std::vector<StandInCase> cases = {
        {"q1.png 2", CommaStandIn::Blank, "q1.png,2", "разделены пробелом"},
        {"q1.png;2", CommaStandIn::Semicolon, "q1.png,2", "разделены точкой с запятой"},
        {"q1.png\t2", CommaStandIn::Tab, "q1.png,2", "разделены знаком табуляции"},
        {"рис 2.png ; 3", CommaStandIn::Semicolon, "рис 2.png,3", "разделены точкой с запятой"},
        {"рис;2.png\t4", CommaStandIn::Tab, "рис;2.png,4", "разделены знаком табуляции"},
    };
    TempFolder folder;
    NoImages probe;
    for (const StandInCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string bytes = "Тест\r\n" + c.line + "\r\n";
        const QuestionReading reading = readQuestionFile(bytes, ReadingExtent::Whole);
        ASSERT_FALSE(reading.faults.empty());
        EXPECT_EQ(reading.faults[0].kind, FileFaultKind::MissingComma);
        EXPECT_EQ(reading.faults[0].standIn, c.standIn);
        EXPECT_EQ(reading.faults[0].corrected, c.corrected);

        const auto problem =
            firstOfKind(checkQuestionBytes(bytes, folder.path(), probe), ProblemKind::MissingComma);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->standIn, c.standIn);
        EXPECT_EQ(problem->corrected, c.corrected);
        const std::string text = problemText(*problem);
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
        EXPECT_NE(text.find("«" + c.corrected + "»"), std::string::npos) << text;
        const std::string refusal = refusalOf(bytes);
        EXPECT_NE(refusal.find(c.words), std::string::npos) << refusal;
    }
}

// A count is a number, not a text read back: past the range of int it is written in full.
TEST(ProblemText, ACountPastTheRangeOfIntIsWrittenInFull) {
    const Problem many{.kind = ProblemKind::TooManyQuestions,
                       .line = 102,
                       .question = 101,
                       .value = "z.png",
                       .count = 3'000'000'001u};
    EXPECT_EQ(problemText(many),
              "строка 102, вопрос 101: в файле 3000000001 вопрос, а тренажёр берёт не больше "
              "100; с картинки «z.png» начинается лишний 101-й.");
    const Problem title{
        .kind = ProblemKind::TitleTooLong, .line = 1, .value = "Физика…", .count = 3'000'000'001u};
    const std::string text = problemText(title);
    EXPECT_NE(text.find("«Физика…» длиной 3000000001 знаков"), std::string::npos) << text;
}

// The earlier line of a repeated picture is told when there is one; without it nothing is cut
// out of the text, not even from a name that looks like a line.
TEST(ProblemText, ARepeatedPictureNamesTheEarlierLineOnlyWhenItHasOne) {
    Problem far{ProblemKind::PictureRepeated, 1002, 40, "q01.png"};
    far.earlierLine = 1000;
    far.earlierQuestion = 1;
    Problem lineless{ProblemKind::PictureRepeated, 0, 3, "рис (строка 2).png"};
    lineless.earlierQuestion = 1;
    lineless.sameAnswer = false;
    EXPECT_EQ(problemText(far),
              "строка 1002, вопрос 40: картинка «q01.png» уже была у вопроса 1 (строка 1000).");
    EXPECT_EQ(problemText(lineless),
              "вопрос 3: картинка «рис (строка 2).png» уже была у вопроса 1, и там у неё другой "
              "верный ответ.");
}

// Problems a thousand lines down a file keep their lines in the check's and the trainer's texts.
TEST(ProblemText, AProblemAThousandLinesDownKeepsItsLines) {
    const std::string blanks(997, '\n');  // lines 3 to 999
    TempFolder folder;
    NoImages probe;
    const SetCheck check =
        checkQuestionBytes("Тест\na.png,1\n" + blanks + "a.png,2\n", folder.path(), probe);
    const auto repeated = firstOfKind(check, ProblemKind::PictureRepeated);
    ASSERT_TRUE(repeated.has_value());
    EXPECT_EQ(problemText(*repeated),
              "строка 1000, вопрос 2: картинка «a.png» уже была у вопроса 1 (строка 2), и там у "
              "неё другой верный ответ.");
    EXPECT_EQ(refusalOf("Тест\na.png\n" + blanks + "b.png,2\n"),
              "Тест не загружен: в файле «Коды.txt» у вопроса 1 (строка 2, картинка «a.png») нет "
              "номера верного ответа: в строке 1000 уже следующая картинка «b.png».");
}

}  // namespace
}  // namespace quiz
