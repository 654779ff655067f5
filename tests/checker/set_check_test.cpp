/*
 * Runs the question set check on small folders built for each test and compares what it reports
 * with the exact kind, line, question and value expected. A case's files are written to a
 * temporary folder, checked with a fake image probe, and the resulting problems are reduced to
 * Seen records that can be compared and printed. Most tests take this path through checkSet; a few
 * call the check directly, to leave out the question file or to feed it random bytes. Problems
 * make a set unusable, while notices are kept in a separate list that the table-driven cases do
 * not compare.
 */
#include "quiz/set_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fake_probe.h"
#include "quiz/file_path.h"
#include "quiz/picture_description.h"
#include "temp_folder.h"

namespace quiz {

// Named kinds in failure messages.
void PrintTo(ProblemKind kind, std::ostream* out) {
    // Indexed by the numeric value of the kind, so the names must stand in the order of the
    // enumeration. A kind added there needs its name at the same place here, or failures print the
    // wrong name or read past the table.
    static const char* const names[] = {
        "QuestionFileMissing",
        "QuestionFileUnreadable",
        "QuestionFileEmpty",
        "Encoding",
        "NoQuestions",
        "UnclosedQuote",
        "BadAnswer",
        "MissingAnswer",
        "TooManyQuestions",
        "UnquotedCommaInTitle",
        "NoTitle",
        "MissingComma",
        "QuoteNeverClosed",
        "TitleTooLong",
        "EmptyPictureName",
        "PictureMissing",
        "PictureNameCase",
        "PictureUnreadable",
        "PictureTooLarge",
        "PictureRepeated",
        "PictureOutsideFolder",
        "DescriptionMissing",
        "DescriptionEmpty",
        "DescriptionUnreadable",
        "DescriptionTooLong",
        "BlankLineSkipped",
    };
    *out << names[static_cast<int>(kind)];
}

namespace {

using testing::fakeImage;
using testing::FakeImageProbe;
using testolet::testing::TempFolder;

// What a test expects of one problem.
struct Seen {
    // Each field is copied from the problem field of the same name, and line or question 0 means
    // that the problem has no such place.
    ProblemKind kind;
    int line;
    int question;
    std::string value;
    // Left empty by default, which is itself an expectation: a case that gives no detail fails if
    // the check reports one.
    std::string detail = {};
    // Set only for encoding faults; for other kinds the comparison demands that the check left it
    // empty.
    std::optional<ForeignEncoding> encoding = {};
    // Compares all the members, so no difference in a reported problem goes unnoticed as long as
    // the field is part of this struct.
    bool operator==(const Seen&) const = default;
};

// An Encoding problem as the check reports it: the line, how, and the offending byte.
Seen encodingProblem(int line, EncodingFault fault, unsigned char byte = 0) {
    // The line appears in the problem and in the encoding record, and both are compared. Faults
    // without a single offending byte keep the byte at 0.
    return {ProblemKind::Encoding, line, 0, "", "", ForeignEncoding{line, fault, byte}};
}

void PrintTo(const Seen& seen, std::ostream* out) {
    // Prints the kind by name through the overload above; otherwise a failure would show only a
    // number or raw bytes.
    PrintTo(seen.kind, out);
    *out << " line " << seen.line << " question " << seen.question << " value \"" << seen.value
         << "\" detail \"" << seen.detail << "\"";
    // The encoding part is printed only where there is one, as reading an empty optional is
    // undefined.
    if (seen.encoding) {
        *out << " encoding " << static_cast<int>(seen.encoding->fault) << " line "
             << seen.encoding->line << " byte " << hexByte(seen.encoding->byte);
    }
}

// Keeps the order of the check's list, so comparing the result also checks the order of the
// problems. The fields about an earlier use of a picture are dropped here and have a test of their
// own.
std::vector<Seen> seen(const SetCheck& check) {
    std::vector<Seen> result;
    for (const Problem& p : check.problems) {
        result.push_back({p.kind, p.line, p.question, p.value, p.detail, p.encoding});
    }
    return result;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// Writes the files of a set; a name ending in a slash is a folder.
void writeFiles(const TempFolder& folder, const Files& files) {
    for (const auto& [name, content] : files) {
        const auto path = pathIn(folder.path(), name);
        // The slash lets a case put a folder where a file is expected: «a.png/» makes a folder
        // named a.png, and its content string is ignored.
        if (name.ends_with('/')) {
            std::filesystem::create_directories(path);
            continue;
        }
        // The parent folders are created first, so a name like «рис/a.png» needs no separate entry
        // for «рис».
        std::filesystem::create_directories(path.parent_path());
        folder.write(name, content);
    }
}

SetCheck checkSet(const std::string& questionFile, const Files& files) {
    TempFolder folder;
    writeFiles(folder, files);
    // The text is written byte for byte with no conversion, which lets the encoding cases pass
    // Windows-1251, UTF-16 or broken bytes through the same function.
    folder.write("Коды.txt", questionFile);
    FakeImageProbe probe;
    // The result is returned by value and read by the tests after the folder object has gone out
    // of scope.
    return checkQuestionSet(folder.path(), probe);
}

// At 400 × 200 the picture fits the area of 649 × 257, so it adds no size problem to cases about
// something else. It must stay above kPictures, because objects in one source file are initialized
// in order and the list copies it.
const std::string kPicture = fakeImage(400, 200);
const Files kPictures = {{"a.png", kPicture}, {"b.png", kPicture}, {"c.png", kPicture}};

// A literal's bytes, zero bytes included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    // The explicit length keeps zero bytes inside the literal, where a conversion from a plain
    // pointer would stop at the first one. One is subtracted to drop the terminator that the
    // compiler adds.
    return std::string(literal, N - 1);
}

// The name also becomes the name of the generated test, so it may hold only letters, digits and
// underscores and must be unique within its group. An empty expected list means that the set is
// good.
struct Case {
    const char* name;
    std::string questionFile;
    Files files;
    std::vector<Seen> expected;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Carries no state of its own; it only ties the groups of cases below to the one test body.
class SetProblems : public ::testing::TestWithParam<Case> {};

TEST_P(SetProblems, AreFoundWithLineAndValue) {
    const Case& c = GetParam();
    const SetCheck check = checkSet(c.questionFile, c.files);
    // The whole list is compared, so an extra problem fails a case just as a missing one does.
    EXPECT_EQ(seen(check), c.expected);
    // A single problem of whatever kind must make the set unusable. The pictures in these cases
    // have no description files, so this also shows that notices do not count.
    EXPECT_EQ(check.usable(), c.expected.empty());
}

// Right answers and the syntax around them: each case one fault, with what stands there.
INSTANTIATE_TEST_SUITE_P(
    Answers, SetProblems,
    ::testing::Values(
        Case{"good_one_question_a_line", "Тест\r\na.png,1\r\nb.png,4\r\n", kPictures, {}},
        Case{"good_one_field_a_line", "Тест\na.png\n2\nb.png\n  3\n", kPictures, {}},
        Case{"good_plus_sign_and_zero", "Тест\na.png,+3\nb.png,04\n\n \n", kPictures, {}},
        Case{"answer_5",
             "Тест\na.png,1\nb.png,5\n",
             kPictures,
             {{ProblemKind::BadAnswer, 3, 2, "5"}}},
        Case{"answer_0", "Тест\na.png,0\n", kPictures, {{ProblemKind::BadAnswer, 2, 1, "0"}}},
        Case{"answer_negative",
             "Тест\na.png,-1\n",
             kPictures,
             {{ProblemKind::BadAnswer, 2, 1, "-1"}}},
        Case{"answer_fraction",
             "Тест\na.png,2.5\n",
             kPictures,
             {{ProblemKind::BadAnswer, 2, 1, "2.5"}}},
        Case{"answer_cyrillic_ze_for_3",
             "Тест\na.png,З\n",
             kPictures,
             {{ProblemKind::BadAnswer, 2, 1, "З"}}},
        Case{"answer_empty",
             "Тест\na.png,\nb.png,2\n",
             kPictures,
             {{ProblemKind::BadAnswer, 2, 1, ""}}},
        Case{"answer_on_its_own_line_bad",
             "Тест\na.png\nx\n",
             kPictures,
             {{ProblemKind::BadAnswer, 3, 1, "x"}}},
        Case{"picture_without_answer_at_end",
             "Тест\na.png,1\nb.png\r\n",
             kPictures,
             {{ProblemKind::MissingAnswer, 3, 2, "b.png"}}},
        Case{"answer_forgotten_mid_file_does_not_shift_the_rest",
             "Тест\na.png\nb.png,2\nc.png,3\n",
             kPictures,
             {{ProblemKind::MissingAnswer, 2, 1, "a.png", "b.png"}}},
        Case{"title_only",
             "Только название\r\n",
             kPictures,
             {{ProblemKind::NoQuestions, 1, 0, "Только название"}}},
        Case{"empty_file", "", kPictures, {{ProblemKind::QuestionFileEmpty, 0, 0, ""}}},
        Case{"byte_order_mark_alone",
             "\xEF\xBB\xBF",
             kPictures,
             {{ProblemKind::QuestionFileEmpty, 0, 0, ""}}},
        Case{"blanks_alone", " \r\n\r\n", kPictures, {{ProblemKind::NoQuestions, 1, 0, ""}}},
        Case{"empty_picture_name",
             "Тест\n,1\n",
             kPictures,
             {{ProblemKind::EmptyPictureName, 2, 1, ""}}},
        Case{"open_quote_takes_the_rest",
             "Тест\n\"a.png,1\nb.png,2\n",
             kPictures,
             {{ProblemKind::QuoteNeverClosed, 2, 1, "a.png,1\nb.png,2\n"}}},
        Case{"quote_closed_on_a_later_line",
             "Тест\n\"a.png\n\",1\n",
             kPictures,
             {{ProblemKind::UnclosedQuote, 2, 1, "a.png\n"}}},
        Case{"blank_lines_between_questions_are_no_problem",
             "Тест\na.png,1\n\n  \nb.png,2\n",
             kPictures,
             {}},
        Case{"unquoted_comma_in_title_reads_the_questions_after_it",
             "Механика, 9 класс\na.png,1\nнет.png,2\n",
             kPictures,
             {{ProblemKind::UnquotedCommaInTitle, 1, 0, "Механика, 9 класс"},
              {ProblemKind::PictureMissing, 3, 2, "нет.png"}}},
        Case{"no_title_reads_line_one_as_question_one",
             "a.png,1\nb.png,2\n",
             kPictures,
             {{ProblemKind::NoTitle, 1, 0, "a.png,1"}}},
        Case{"missing_comma_and_an_answer_out_of_range",
             "Тест\na.png 7\nb.png,2\n",
             kPictures,
             {{ProblemKind::MissingComma, 2, 1, "a.png 7", "a.png,7"},
              {ProblemKind::BadAnswer, 2, 1, "7"}}},
        Case{"missing_commas_on_every_line",
             "Тест\na.png 1\nb.png;2\nc.png\t3\n",
             kPictures,
             {{ProblemKind::MissingComma, 2, 1, "a.png 1", "a.png,1"},
              {ProblemKind::MissingComma, 3, 2, "b.png;2", "b.png,2"},
              {ProblemKind::MissingComma, 4, 3, "c.png\t3", "c.png,3"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pictures: missing, spelt otherwise than on disk, unreadable, too large, used twice, outside
// the folder.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SetProblems,
    ::testing::Values(
        Case{"names_outside_the_folder",
             "Тест\n/etc/passwd,1\n../a.png,2\nРезультаты.txt,3\nа.png,4\n",
             kPictures,
             {{ProblemKind::PictureOutsideFolder, 2, 1, "/etc/passwd",
               "это полный путь от корня диска, а нужно имя файла внутри папки набора"},
              {ProblemKind::PictureOutsideFolder, 3, 2, "../a.png",
               "в нём есть «..» — шаг вверх из папки набора"},
              {ProblemKind::PictureOutsideFolder, 4, 3, "Результаты.txt",
               "это имя служебного файла набора «Результаты.txt»"},
              {ProblemKind::PictureMissing, 5, 4, "а.png"}}},
        Case{"missing",
             "Тест\na.png,1\nнет.png,2\n",
             kPictures,
             {{ProblemKind::PictureMissing, 3, 2, "нет.png"}}},
        Case{"latin_case",
             "Тест\nA.PNG,1\n",
             {{"a.png", kPicture}},
             {{ProblemKind::PictureNameCase, 2, 1, "A.PNG", "a.png"}}},
        Case{"cyrillic_case",
             "Тест\nрисунок-Ё.png,1\n",
             {{"Рисунок-ё.png", kPicture}},
             {{ProblemKind::PictureNameCase, 2, 1, "рисунок-Ё.png", "Рисунок-ё.png"}}},
        Case{"backslash_and_case_in_folder",
             "Тест\nРис\\a.png,1\n",
             {{"рис/a.png", kPicture}},
             {{ProblemKind::PictureNameCase, 2, 1, "Рис\\a.png", "рис/a.png"}}},
        Case{"subfolder_as_written", "Тест\nрис/a.png,1\n", {{"рис/a.png", kPicture}}, {}},
        Case{"not_an_image",
             "Тест\na.png,1\n",
             {{"a.png", "not a picture"}},
             {{ProblemKind::PictureUnreadable, 2, 1, "a.png"}}},
        Case{"a_folder_by_that_name",
             "Тест\na.png,1\n",
             {{"a.png/", ""}},
             {{ProblemKind::PictureUnreadable, 2, 1, "a.png"}}},
        Case{"exactly_the_area", "Тест\na.png,1\n", {{"a.png", fakeImage(649, 257)}}, {}},
        Case{"one_pixel_too_wide",
             "Тест\na.png,1\n",
             {{"a.png", fakeImage(650, 257)}},
             {{ProblemKind::PictureTooLarge, 2, 1, "a.png", "650 × 257"}}},
        Case{"one_pixel_too_tall",
             "Тест\na.png,1\n",
             {{"a.png", fakeImage(649, 258)}},
             {{ProblemKind::PictureTooLarge, 2, 1, "a.png", "649 × 258"}}},
        Case{"used_twice",
             "Тест\na.png,1\nb.png,2\na.png,1\n",
             kPictures,
             {{ProblemKind::PictureRepeated, 4, 3, "a.png"}}},
        Case{"used_twice_under_two_spellings",
             "Тест\na.png,1\nA.png,1\n",
             kPictures,
             {{ProblemKind::PictureNameCase, 3, 2, "A.png", "a.png"},
              {ProblemKind::PictureRepeated, 3, 2, "A.png"}}},
        Case{"missing_and_used_twice",
             "Тест\nx.png,1\nx.png,2\n",
             kPictures,
             {{ProblemKind::PictureMissing, 2, 1, "x.png"},
              {ProblemKind::PictureMissing, 3, 2, "x.png"},
              {ProblemKind::PictureRepeated, 3, 2, "x.png"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Encodings: Windows-1251 and UTF-8 pass; a file that can be neither is found, with its line.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SetProblems,
    ::testing::Values(Case{"windows_1251", "\xD2\xE5\xF1\xF2 \xB9 1\r\na.png,1\r\n", kPictures, {}},
                      Case{"utf8", "Тест № 1\r\na.png,1\r\n", kPictures, {}},
                      Case{"utf8_with_bom", "\xEF\xBB\xBFТест\r\na.png,1\r\n", kPictures, {}},
                      Case{"byte_undefined_in_1251",
                           "\xD2\xE5\xF1\xF2\r\na.png,1\r\n\x98\xE1.png,2\r\n",
                           {{"a.png", kPicture}, {"\xC2\x98\xD0\xB1.png", kPicture}},
                           {encodingProblem(3, EncodingFault::UndefinedIn1251, 0x98)}},
                      Case{"utf16_with_bom",
                           bytes("\xFF\xFE"
                                 "T\0\n\0a\0.\0p\0n\0g\0,\0001\0"),
                           kPictures,
                           {encodingProblem(1, EncodingFault::Utf16)}},
                      Case{"nul_byte",
                           bytes("Тест\na.png,1\nb.png\0,2\n"),
                           kPictures,
                           {encodingProblem(3, EncodingFault::ControlByte, 0x00),
                            {ProblemKind::PictureMissing, 3, 2, std::string("b.png\0", 6)}}},
                      Case{"utf8_with_a_1251_word",
                           "Тест\na.png,1\nb.png,2\n\xEA\xE0\xEA,3\n",
                           kPictures,
                           {encodingProblem(4, EncodingFault::MixedWithUtf8, 0xEA),
                            {ProblemKind::PictureMissing, 4, 3, "\xD0\xBA\xD0\xB0\xD0\xBA"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetCheck, ReportsEveryProblemOfOneFileAtOnce) {
    const SetCheck check = checkSet(
        "\"Смешанный тест\"\r\na.png,1\r\nb.png,7\r\nнет.png,2\r\nA.png,3\r\nc.png\r\n", kPictures);
    const std::vector<Seen> expected = {
        {ProblemKind::BadAnswer, 3, 2, "7"},
        {ProblemKind::PictureMissing, 4, 3, "нет.png"},
        {ProblemKind::PictureNameCase, 5, 4, "A.png", "a.png"},
        {ProblemKind::PictureRepeated, 5, 4, "A.png"},
        {ProblemKind::MissingAnswer, 6, 5, "c.png"},
    };
    EXPECT_EQ(seen(check), expected);
    EXPECT_EQ(check.title, "Смешанный тест");
    // Questions with faults count too, including the last one, which has no answer.
    EXPECT_EQ(check.questionCount, 5);
}

TEST(SetCheck, NoticesEveryBlankLineItSkipsButTheOnesAtTheEnd) {
    const SetCheck check =
        checkSet("Тест\r\n\r\na.png\r\n \t\r\n1\r\n\r\nb.png,2\r\n\r\n\r\n", kPictures);
    std::vector<int> skipped;
    for (const Problem& notice : check.notices) {
        // The pictures have no descriptions, so the list also holds notices of another kind, which
        // are passed over here.
        if (notice.kind == ProblemKind::BlankLineSkipped) {
            skipped.push_back(notice.line);
        }
    }
    EXPECT_EQ(skipped, (std::vector<int>{2, 4, 6}));
    EXPECT_TRUE(check.usable());
    EXPECT_EQ(check.questionCount, 2);
}

TEST(SetCheck, ARepeatedPictureNamesItsFirstUseAndWhetherTheAnswersAgree) {
    // The two files differ only in the last answer: 2 agrees with the first use, 3 does not. Both
    // count as a repeated picture.
    const SetCheck same = checkSet("Тест\na.png,2\nb.png,1\na.png,2\n", kPictures);
    const SetCheck other = checkSet("Тест\na.png,2\nb.png,1\na.png,3\n", kPictures);
    // The size is asserted before the first element is read, because a plain expectation would go
    // on and index an empty list.
    ASSERT_EQ(same.problems.size(), 1u);
    ASSERT_EQ(other.problems.size(), 1u);
    EXPECT_EQ(same.problems[0].earlierLine, 2);
    EXPECT_EQ(same.problems[0].earlierQuestion, 1);
    EXPECT_TRUE(same.problems[0].sameAnswer);
    EXPECT_FALSE(other.problems[0].sameAnswer);
}

std::string questions(int count) {
    // Question i stands on line i + 1, after the title. The answers cycle through 2, 3, 4, 1, so
    // each is in range and none adds a problem.
    std::string text = "Тест\r\n";
    for (int i = 1; i <= count; ++i) {
        text += "a.png," + std::to_string(i % 4 + 1) + "\r\n";
    }
    return text;
}

TEST(SetCheck, AHundredQuestionsPassTheLimitAndMoreAreCountedInFull) {
    const Files one = {{"a.png", kPicture}};
    // Since each question uses the same picture, the check also reports each repeat. The filter
    // leaves only the problem about the limit.
    const auto limitProblems = [](const SetCheck& check) {
        std::vector<Seen> result;
        for (const Seen& s : seen(check)) {
            if (s.kind == ProblemKind::TooManyQuestions) {
                result.push_back(s);
            }
        }
        return result;
    };
    EXPECT_TRUE(limitProblems(checkSet(questions(100), one)).empty());
    const SetCheck over = checkSet(questions(103), one);
    EXPECT_EQ(limitProblems(over),
              (std::vector<Seen>{{ProblemKind::TooManyQuestions, 102, 101, "a.png", "103"}}));
    EXPECT_EQ(over.questionCount, 103);
}

TEST(SetCheck, AFolderWithoutQuestionFileIsOneProblem) {
    TempFolder folder;
    FakeImageProbe probe;
    // The folder is empty, so the check stops at the missing file and does not go on to report,
    // for example, that there are no questions.
    const SetCheck check = checkQuestionSet(folder.path(), probe);
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems[0].kind, ProblemKind::QuestionFileMissing);
    // No bytes were read, so no encoding may be claimed.
    EXPECT_FALSE(check.encoding.has_value());
}

TEST(SetCheck, AFolderInPlaceOfTheQuestionFileIsOneProblem) {
    TempFolder folder;
    // Something by that name exists, so the kind must be «unreadable» and not «missing», although
    // there is no text in either case.
    std::filesystem::create_directory(pathIn(folder.path(), "Коды.txt"));
    FakeImageProbe probe;
    const SetCheck check = checkQuestionSet(folder.path(), probe);
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems[0].kind, ProblemKind::QuestionFileUnreadable);
    EXPECT_NE(check.problems[0].detail.find("Коды.txt"), std::string::npos);
}

struct SpreadCase {
    const char* name;
    std::vector<std::string> answers;  // one per question, in file order
    // Index 0 counts answer 1 and index 3 counts answer 4. Answers outside 1 to 4 are not counted
    // anywhere.
    std::array<int, 4> spread;
    // In order: the answer, the length, the first question, the first line and the last line.
    AnswerRun run;
};

void PrintTo(const SpreadCase& c, std::ostream* out) {
    *out << c.name;
}

class AnswerSpread : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(AnswerSpread, CountsEachNumberAndFindsTheLongestRun) {
    const SpreadCase& c = GetParam();
    std::string file = "Тест\n";
    // One question a line after the title, so question i of the case stands on line i + 1. The
    // repeated picture makes problems, but the spread and the run are counted regardless.
    for (const std::string& answer : c.answers) {
        file += "a.png," + answer + "\n";
    }
    const SetCheck check = checkSet(file, {{"a.png", kPicture}});
    EXPECT_EQ(check.answerSpread, c.spread);
    // The fields are compared one by one, so a failure shows which is wrong. Of two equal runs the
    // first wins, and an invalid answer ends a run: 2, 2, 9, 2, 2 gives length 2 and not 4. With
    // no valid answer, all five fields are 0.
    EXPECT_EQ(check.longestRun.answer, c.run.answer);
    EXPECT_EQ(check.longestRun.length, c.run.length);
    EXPECT_EQ(check.longestRun.firstQuestion, c.run.firstQuestion);
    EXPECT_EQ(check.longestRun.firstLine, c.run.firstLine);
    EXPECT_EQ(check.longestRun.lastLine, c.run.lastLine);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AnswerSpread,
    ::testing::Values(
        SpreadCase{"no_repeats", {"1", "2", "3", "4"}, {1, 1, 1, 1}, {1, 1, 1, 2, 2}},
        SpreadCase{"run_in_the_middle", {"2", "3", "3", "3", "1"}, {1, 1, 3, 0}, {3, 3, 2, 3, 5}},
        SpreadCase{"run_at_the_end", {"4", "1", "1", "1", "1"}, {4, 0, 0, 1}, {1, 4, 2, 3, 6}},
        SpreadCase{"first_of_two_equal_runs", {"2", "2", "4", "4"}, {0, 2, 0, 2}, {2, 2, 1, 2, 3}},
        SpreadCase{
            "a_bad_answer_breaks_a_run", {"2", "2", "9", "2", "2"}, {0, 4, 0, 0}, {2, 2, 1, 2, 3}},
        SpreadCase{"no_valid_answer", {"0", "x"}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quiz

namespace quiz {
namespace {

// Whatever bytes a teacher's editor leaves, the check reports and never throws; its problems
// come in the order of the file and point at lines the file has.
TEST(SetCheck, TakesAnyBytesAndKeepsItsProblemsInFileOrder) {
    // The characters are those that matter to the parser: separators, quotes, line breaks, digits,
    // pieces of a picture name and bytes that are odd or broken in UTF-8. One listed twice is
    // drawn twice as often. The length 26 must match the literal if it is edited; the zero byte is
    // added apart and makes 27.
    const std::string alphabet =
        std::string(",,\"\r\n\n  \t12345aa..png\x98\xD0\xB0\xFF\xFE", 26) + std::string(1, '\0');
    // A fixed seed gives the same 3000 inputs in each run, so a failure can be repeated. The
    // remainder is used below instead of a library distribution, whose results may differ between
    // standard libraries.
    std::mt19937 random(20261220);
    testolet::testing::TempFolder folder;
    // With this one picture in the folder, an input that happens to spell its name can get past
    // the check for missing pictures.
    folder.write("a.png", testing::fakeImage(10, 10));
    testing::FakeImageProbe probe;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        // Lengths run from 0 to 39, so empty input is covered as well.
        const auto length = random() % 40;
        for (std::size_t i = 0; i < length; ++i) {
            bytes += alphabet[random() % alphabet.size()];
        }
        // Declared before the macro, because a variable declared inside its statement would not be
        // visible to the checks after it.
        SetCheck check;
        // The bytes go straight to the check without a question file on disk; the folder serves
        // only to look up pictures.
        ASSERT_NO_THROW(check = checkQuestionBytes(bytes, folder.path(), probe)) << bytes;
        // An upper bound and not the exact count: a line break takes at least one byte, so n bytes
        // hold at most n + 1 lines.
        const auto lines = static_cast<int>(bytes.size()) + 1;
        for (std::size_t i = 0; i < check.problems.size(); ++i) {
            EXPECT_LE(check.problems[i].line, lines) << bytes;
            if (i > 0) {
                // Equal lines are allowed, because one line can have several problems, such as a
                // missing comma and a bad answer.
                EXPECT_LE(check.problems[i - 1].line, check.problems[i].line) << bytes;
            }
        }
    }
}

// Pictures that a screen reader cannot tell are notices: the set stays usable. Each picture is
// noted once, and a picture that is not there has no description to miss.
TEST(SetCheck, NotesPicturesWithoutAReadableDescription) {
    const std::string question =
        "Тест\r\na.png,1\r\nb.png,2\r\nc.png,3\r\nd.png,4\r\nрис/e.png,1\r\nb.png,2\r\n"
        "нет.png,3\r\n";
    // Each picture stands for one outcome: a has a description and gives no notice, b has none, c
    // has only blanks, d has a folder in place of the file, and e has a text one byte over the
    // limit.
    Files files = {{"a.png", kPicture},
                   {"a.txt", "Описание"},
                   {"b.png", kPicture},
                   {"c.png", kPicture},
                   {"c.txt", " \r\n "},
                   {"d.png", kPicture},
                   {"d.txt/", ""},
                   {"рис/e.png", kPicture},
                   {"рис/e.txt", std::string(kMaxDescriptionBytes + 1, 'x')}};
    const SetCheck check = checkSet(question, files);
    std::vector<Seen> notices;
    for (const Problem& p : check.notices) {
        // The encoding is left at its default, since notices about descriptions do not use it.
        notices.push_back({p.kind, p.line, p.question, p.value, p.detail});
    }
    const std::vector<Seen> expected{
        {ProblemKind::DescriptionMissing, 3, 2, "b.png", "b.txt"},
        {ProblemKind::DescriptionEmpty, 4, 3, "c.png", "c.txt"},
        {ProblemKind::DescriptionUnreadable, 5, 4, "d.png",
         "описание рисунка «d.txt» — это папка, а не файл."},
        {ProblemKind::DescriptionTooLong, 6, 5, "рис/e.png", "рис/e.txt"},
    };
    EXPECT_EQ(notices, expected);
    // Those two lines appear among the problems instead, so nothing is lost by leaving them out of
    // the notices.
    EXPECT_EQ(seen(check), (std::vector<Seen>{{ProblemKind::PictureRepeated, 7, 6, "b.png"},
                                              {ProblemKind::PictureMissing, 8, 7, "нет.png"}}));
}

}  // namespace
}  // namespace quiz
