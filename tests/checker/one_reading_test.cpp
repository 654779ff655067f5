// The trainer's loader and the set check read every question file alike: the same question
// count, the same question numbers and lines, and the same first fault, for broken and tricky
// files as teachers write them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "fake_probe.h"
#include "fixed_clock.h"
#include "quiz/questions/question_file.h"
#include "quiz/questions/set_check.h"
#include "quiz/session/quiz.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testing::fakeImage;
using testing::FakeImageProbe;
using testolet::testing::FixedClock;
using testolet::testing::ScriptedDialogs;
using testolet::testing::TempFolder;
using namespace std::string_literals;

// The fault the trainer refuses a file for.
struct Refusal {
    FileFaultKind kind;
    int line;
    // 0 when the fault lies in the title or in the file as a whole, as with an unquoted comma in
    // the title.
    int question;
    // Compares kind, line and question together, so the right fault reported at the wrong place
    // still fails the test.
    bool operator==(const Refusal&) const = default;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages. The names
// are indexed by the enumerator's value, so they must stand in the order of FileFaultKind, and a
// new kind needs its name at the same position.
void PrintTo(const Refusal& r, std::ostream* out) {
    static const char* const names[] = {
        "Empty",
        "Utf16",
        "UnquotedCommaInTitle",
        "NoTitle",
        "MissingComma",
        "QuoteNeverClosed",
        "TitleTooLong",
        "MissingAnswer",
        "BadAnswer",
        "TooManyQuestions",
    };
    *out << names[static_cast<int>(r.kind)] << " line " << r.line << " question " << r.question;
}

// One question file and what both readers must make of it. The suites below only supply such
// cases; the single test body holds all the checks.
struct Case {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its suite.
    const char* name;
    // A std::string and not a C string, because the UTF-16 case contains zero bytes, which would
    // cut a C string short.
    std::string bytes;
    int count;  // questions the check counts; the trainer loads as many when it loads
    // Left empty, it says that the trainer must load the file. The check may still report problems
    // then, such as a picture missing from the folder, since these are not faults of the text.
    std::optional<Refusal> refusal = std::nullopt;
};

// Prints the name alone, which keeps raw file bytes out of the failure messages.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The check's problems that are faults of the file's text, as the trainer's fault kinds.
std::optional<FileFaultKind> asFileFault(const Problem& p) {
    // Kinds not listed here, such as problems with the pictures, give nullopt and are passed over
    // when the first fault is looked for. A new fault kind that the trainer refuses needs an
    // entry, or the check will seem to have missed it.
    static const std::map<ProblemKind, FileFaultKind> kinds = {
        {ProblemKind::QuestionFileEmpty, FileFaultKind::Empty},
        {ProblemKind::UnquotedCommaInTitle, FileFaultKind::UnquotedCommaInTitle},
        {ProblemKind::NoTitle, FileFaultKind::NoTitle},
        {ProblemKind::MissingComma, FileFaultKind::MissingComma},
        {ProblemKind::QuoteNeverClosed, FileFaultKind::QuoteNeverClosed},
        {ProblemKind::TitleTooLong, FileFaultKind::TitleTooLong},
        {ProblemKind::MissingAnswer, FileFaultKind::MissingAnswer},
        {ProblemKind::BadAnswer, FileFaultKind::BadAnswer},
        {ProblemKind::TooManyQuestions, FileFaultKind::TooManyQuestions},
    };
    // The Encoding kind covers more than one fault, so it cannot be a plain entry in the map: only
    // UTF-16 matches a refusal by the trainer. The optional detail is tested before it is read.
    if (p.kind == ProblemKind::Encoding && p.encoding &&
        p.encoding->fault == EncodingFault::Utf16) {
        return FileFaultKind::Utf16;
    }
    const auto found = kinds.find(p.kind);
    return found == kinds.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Refusal> firstFileFault(const SetCheck& check) {
    for (const Problem& p : check.problems) {
        if (const auto kind = asFileFault(p)) {
            return Refusal{*kind, p.line, p.question};
        }
    }
    return std::nullopt;
}

class OneReading : public ::testing::TestWithParam<Case> {
  protected:
    // Runs after the members are constructed, so the quiz receives the folder's path before these
    // files are written, and they are in place when the test body loads them. Pictures q1.png to
    // q9.png exist for every case; other names, such as нет.png, are missing on purpose.
    void SetUp() override {
        for (int k = 1; k <= 9; ++k) {
            folder.write("q" + std::to_string(k) + ".png", fakeImage(300, 100));
        }
        folder.write("Коды.txt", GetParam().bytes);
    }

    // The order of the members matters: the quiz is built from the folder, the dialogs and the
    // clock, so it must come after them. It is also destroyed before them.
    TempFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    Quiz quiz{dialogs, folder.path(), clock};
};

// Each reader is compared with the case's expected values and not directly with the other. If both
// go wrong in the same way, the test still fails.
TEST_P(OneReading, GivesTheTrainerAndTheCheckTheSameQuestionsAndFirstFault) {
    const Case& c = GetParam();
    FakeImageProbe probe;
    const SetCheck check = checkQuestionSet(folder.path(), probe);
    EXPECT_EQ(check.questionCount, c.count);
    EXPECT_EQ(firstFileFault(check), c.refusal);

    // Stays empty when loading succeeds, which is what a case without a refusal expects. An
    // exception of another type is not caught here and fails the test.
    std::optional<Refusal> refused;
    try {
        quiz.loadQuestionFile();
    } catch (const QuestionFileError& error) {
        refused = Refusal{error.fault().kind, error.fault().line, error.fault().question};
        if (error.fault().line > 0) {
            EXPECT_NE(std::string(error.what()).find("строк"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(std::to_string(error.fault().line)),
                      std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(refused, c.refusal);
    if (refused) {
        // A refused file leaves no questions loaded, even when the fault comes late: with 101
        // questions the total is 0, not 100.
        EXPECT_EQ(quiz.questionTotal(), 0);
        return;
    }
    EXPECT_EQ(quiz.questionTotal(), c.count);
    // Every question the check names is the trainer's question of that number.
    for (const Problem& p : check.problems) {
        // Problems of the title or the whole file have question 0 and name no picture. The upper
        // bound keeps the number within the questions the trainer has loaded.
        if (p.question > 0 && p.question <= quiz.questionTotal()) {
            EXPECT_EQ(quiz.pictureFile(static_cast<std::int16_t>(p.question)), p.value)
                << "question " << p.question << " line " << p.line;
        }
    }
}

std::string questions(int count) {
    std::string text = "Тест\r\n";
    for (int i = 1; i <= count; ++i) {
        text += "q1.png," + std::to_string(i % 4 + 1) + "\r\n";
    }
    return text;
}

using K = FileFaultKind;

// n Cyrillic letters: 2 n bytes in UTF-8.
std::string letters(int n) {
    // Lets the title cases tell characters from bytes: 1000 letters fill 2000 bytes and must pass,
    // while 1001 one-byte letters are refused.
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += "Ж";
    }
    return text;
}

// Blank lines and quoted empty fields.
INSTANTIATE_TEST_SUITE_P(
    BlankLines, OneReading,
    ::testing::Values(
        Case{"blank_lines_between_questions_shift_nothing",
             "\"Механика\"\r\nq1.png,1\r\nq2.png,2\r\n\r\nрис/Вопрос3.png,3\r\nq4.png,4\r\n  "
             "\r\n\t\r\nq5.png,1\r\nнет.png,2\r\nq7.png,3\r\n",
             7},
        Case{"blank_line_between_name_and_answer", "T\r\nq1.png\r\n \r\n3\r\n", 1},
        Case{"blank_line_right_after_the_title", "T\r\n\r\nq1.png,2\r\n", 1},
        Case{"blank_lines_at_the_end", "T\r\nq1.png,2\r\n\r\n \r\n\t\n", 1},
        Case{"blank_line_then_a_bad_answer_keeps_its_number", "T\r\nq1.png,1\r\n\r\nq2.png,7\r\n",
             2, Refusal{K::BadAnswer, 4, 2}},
        Case{"quoted_empty_answer_is_still_a_field", "T\r\nq1.png\r\n\"\"\r\n", 1,
             Refusal{K::BadAnswer, 3, 1}},
        Case{"quoted_empty_picture_name_is_still_a_field", "T\r\n\"\",1\r\n", 1},
        Case{"empty_field_after_a_comma_is_not_skipped", "T\r\nq1.png,\r\nq2.png,2\r\n", 2,
             Refusal{K::BadAnswer, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The title: commas, quotes, none at all.
INSTANTIATE_TEST_SUITE_P(
    Titles, OneReading,
    ::testing::Values(
        Case{"unquoted_comma_in_title", "Механика, 9 класс\r\nq1.png,1\r\nq2.png,2\r\n", 2,
             Refusal{K::UnquotedCommaInTitle, 1, 0}},
        Case{"two_unquoted_commas_in_title", "Механика, 9 класс, вариант 2\r\nq1.png,1\r\n", 1,
             Refusal{K::UnquotedCommaInTitle, 1, 0}},
        Case{"unquoted_comma_in_a_title_without_questions", "Механика, 9 класс\r\n", 0,
             Refusal{K::UnquotedCommaInTitle, 1, 0}},
        Case{"unquoted_comma_in_title_and_a_bad_answer_later",
             "Механика, 9 класс\r\nq1.png,1\r\nq2.png,7\r\n", 2,
             Refusal{K::UnquotedCommaInTitle, 1, 0}},
        Case{"a_letter_after_the_comma", "Т,x\na.png,1\n", 1,
             Refusal{K::UnquotedCommaInTitle, 1, 0}},
        Case{"quoted_title_with_commas", "\"Механика, 9 класс\"\r\nq1.png,1\r\n", 1},
        Case{"title_and_first_question_on_one_line", "Тест,q1.png,1\r\nq2.png,2\r\n", 2},
        Case{"comma_title_that_reads_as_a_question_is_left_alone",
             "Тест, 9 класс, 2\r\nq1.png,3\r\n", 2},
        Case{"no_title", "q01.png,2\r\nq02.png,4\r\nq03.png,1\r\n", 3, Refusal{K::NoTitle, 1, 0}},
        Case{"no_title_one_field_a_line", "q1.png\r\n2\r\nq2.png\r\n4\r\n", 2,
             Refusal{K::NoTitle, 1, 0}},
        Case{"title_that_is_a_file_name_before_good_questions", "Тест.docx\r\nq1.png,2\r\n", 1},
        Case{"title_only", "Только название\r\n", 0}, Case{"title_without_a_line_end", "Тест", 0},
        // Characters, not bytes: 1 000 Cyrillic letters are 2 000 bytes and still a title.
        Case{"title_of_a_thousand_characters", "\"" + letters(1000) + "\"\r\nq1.png,1\r\n", 1},
        Case{"title_past_a_thousand_characters",
             "\"" + std::string(1001, 'T') + "\"\r\nq1.png,1\r\n", 1,
             Refusal{K::TitleTooLong, 1, 0}},
        Case{"blank_title_line", " \r\n\r\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The separator between a picture name and its answer, and quotes.
INSTANTIATE_TEST_SUITE_P(
    Separators, OneReading,
    ::testing::Values(
        Case{"blank_for_comma", "T\r\nq1.png 2\r\nq2.png 3\r\n", 2, Refusal{K::MissingComma, 2, 1}},
        Case{"semicolon_for_comma_on_the_last_line", "T\r\nq1.png,1\r\nq2.png;2\r\n", 2,
             Refusal{K::MissingComma, 3, 2}},
        Case{"tab_for_comma", "T\r\nq1.png\t2\r\nq2.png,3\r\n", 2, Refusal{K::MissingComma, 2, 1}},
        Case{"blank_in_a_name_whose_answer_follows", "T\r\nq1.png 2\r\n3\r\n", 1},
        Case{"blank_and_a_bad_answer_on_the_same_line", "T\r\nq1.png 2,x\r\n", 1,
             Refusal{K::BadAnswer, 2, 1}},
        Case{"quote_never_closed", "T\r\nq1.png,1\r\n\"q2.png,2\r\nq3.png,3\r\n", 1,
             Refusal{K::QuoteNeverClosed, 3, 2}},
        Case{"quote_never_closed_in_an_answer", "T\r\nq1.png,\"1\r\nq2.png,2\r\n", 1,
             Refusal{K::QuoteNeverClosed, 2, 1}},
        Case{"quote_never_closed_in_the_title", "\"Механика\r\nq1.png,1\r\n", 0,
             Refusal{K::QuoteNeverClosed, 1, 0}},
        Case{"quote_closed_on_a_later_line", "T\r\n\"q1.png\r\n\",1\r\n", 1},
        Case{"quoted_name_with_a_comma", "T\r\n\"q1,b.png\",3\r\n", 1},
        Case{"quoted_name_then_the_answer_on_the_next_line", "Тест\n\"a,1\"\n2", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers, the limit and the file as a whole.
INSTANTIATE_TEST_SUITE_P(
    Answers, OneReading,
    ::testing::Values(
        Case{"good", "\"Механика\"\r\nq1.png,1\r\nq2.png, 4 \r\n", 2},
        Case{"one_field_a_line", "Тест\nq1.png\n2\nq2.png\n  3\n", 2},
        Case{"plus_sign_and_zeros", "Тест\nq1.png,+3\nq2.png,04\n", 2},
        Case{"answer_5", "Тест\nq1.png,1\nq2.png,5\n", 2, Refusal{K::BadAnswer, 3, 2}},
        Case{"answer_0", "Тест\nq1.png,0\n", 1, Refusal{K::BadAnswer, 2, 1}},
        Case{"answer_negative", "Тест\nq1.png,-4\n", 1, Refusal{K::BadAnswer, 2, 1}},
        Case{"answer_empty_at_the_end", "Тест\nq1.png,\n", 1, Refusal{K::MissingAnswer, 2, 1}},
        Case{"answer_fraction", "Тест\nq1.png,1.0\n", 1, Refusal{K::BadAnswer, 2, 1}},
        Case{"answer_letter_in_quoted_title", "\"Т,1\"\nq1.png,+0\n", 1,
             Refusal{K::BadAnswer, 2, 1}},
        Case{"answer_forgotten_mid_file", "Тест\nq1.png\nq2.png,2\nq3.png,3\n", 3,
             Refusal{K::MissingAnswer, 2, 1}},
        Case{"answer_forgotten_at_the_end", "Тест\nq1.png,1\nq2.png\r\n", 2,
             Refusal{K::MissingAnswer, 3, 2}},
        Case{"only_a_picture_name", "Тест\nq1.png\n", 1, Refusal{K::MissingAnswer, 2, 1}},
        Case{"one_letter_left_at_the_end", "Тест\nq1.png,1\nb", 2, Refusal{K::MissingAnswer, 3, 2}},
        Case{"empty_picture_name", "Тест\n,1\n", 1}, Case{"hundred_questions", questions(100), 100},
        Case{"hundred_and_one_questions", questions(101), 101,
             Refusal{K::TooManyQuestions, 102, 101}},
        Case{"empty_file", "", 0, Refusal{K::Empty, 0, 0}},
        Case{"byte_order_mark_alone", "\xEF\xBB\xBF", 0, Refusal{K::Empty, 0, 0}},
        Case{"utf16", "\xFF\xFET\0\n\0q\0,\0001\0"s, 0, Refusal{K::Utf16, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quiz
