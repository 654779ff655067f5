// The teacher's decisions on pupils' names: kept in a readable file that «Очистить» leaves,
// applied to the rows, and the suggestions that lead to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quiz/class_results/pupil_decisions.h"
#include "quiz/class_results/pupil_suggestions.h"
#include "quiz/class_results/pupil_summary.h"
#include "quiz/journal/journal.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using testolet::testing::TempFolder;

TEST(PupilDecisions, AreKeptInAReadableFileThatSurvivesClearing) {
    TempFolder folder;
    PupilDecisions decisions;
    // Decisions in «same» and «different» are pairs of names, those in «apart» single names. The
    // last one has quotes inside it, which must come through writing and reading unchanged.
    decisions.same = {{"Петров Илья 11А", "Птров Илья 11А"}};
    decisions.different = {{"Гусев Глеб", "Гусев Глеб 11Б"}};
    decisions.apart = {"Орлова \"Малышка\" 10В"};
    writePupilDecisions(folder.path(), decisions);
    // The wording and the line's end are checked to the letter, because the file is meant to be
    // read by people as well as by the program.
    EXPECT_NE(folder.read(kPupilDecisionsFileName)
                  .find("Один ученик: «Петров Илья 11А» и «Птров Илья 11А»\n"),
              std::string::npos);

    // The journal needs a record, so that clearing it has something to do in the folder where the
    // decisions lie.
    folder.write(kJournalFileName,
                 "\"Ян : вопросов - 1(верно -1) - оценка 5  (20.12.2026  "
                 "9:05:07)\"\r\n");
    clearJournalFile(pathIn(folder.path(), kJournalFileName));
    const PupilDecisionsReading read = readPupilDecisions(folder.path());
    EXPECT_EQ(read.decisions, decisions);
    EXPECT_TRUE(read.problems.empty());
    // Neither writing the decisions nor clearing the journal may leave a temporary file behind.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
    }
}

TEST(PupilDecisions, ALineOfNoKnownFormIsNamedWithItsNumber) {
    const PupilDecisionsReading read = parsePupilDecisions(
        "# заметка\n\nОдин ученик: «А Б 7А» и «А В 7А»\nОдин ученик: «А Б 7А»\r\nпросто текст\n");
    EXPECT_EQ(read.decisions.same.size(), 1u);
    ASSERT_EQ(read.problems.size(), 2u);
    // The closing «»» comes straight after the line's text, so the \r of its \r\n ending is not
    // part of what is quoted.
    EXPECT_NE(read.problems[0].find("строка 4: непонятная строка «Один ученик: «А Б 7А»»"),
              std::string::npos)
        << read.problems[0];
    EXPECT_NE(read.problems[1].find("строка 5"), std::string::npos) << read.problems[1];
}

// The link's target holds a well-formed decision, so an empty result shows that the link was not
// followed, and not that its content was bad.
TEST(PupilDecisions, ALinkInTheFilesPlaceIsNotFollowed) {
    TempFolder folder;
    const fs::path outside = folder.write("чужой.txt", "Один ученик: «А Б 7А» и «А В 7А»\n");
    fs::create_symlink(outside, pathIn(folder.path(), kPupilDecisionsFileName));
    const PupilDecisionsReading read = readPupilDecisions(folder.path());
    EXPECT_TRUE(read.decisions.same.empty());
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find("ссылка"), std::string::npos);
}

// All records share one date and time, so they differ only in the name and the right answers. The
// cast is needed because braces do not allow narrowing an int.
TestRecord test(std::string name, int right) {
    TestRecord record;
    record.pieces = {std::move(name), 10, static_cast<std::int16_t>(right), 4, "", ""};
    record.date = CalendarDate{2026, 12, 1};
    record.seconds = 0;
    return record;
}

// The number at the end is the count of tests in the row: «Петров Илья 11А 3» is that pupil with
// three tests.
std::vector<std::string> rowNames(const std::vector<PupilSummary>& rows) {
    std::vector<std::string> names;
    for (const PupilSummary& row : rows) {
        names.push_back(row.name + " " + std::to_string(row.tests.size()));
    }
    return names;
}

// Merging, turning down and setting apart, each as the teacher decides and nothing more.
TEST(PupilDecisions, MergeTurnDownAndSplitRows) {
    const std::vector<TestRecord> records = {
        test("Петров Илья 11А", 7), test("Петров Илья 11А", 8),  test("Птров Илья 11А", 5),
        test("Петров Илья", 6),     test("петров илья 11-а", 9), test("Ким Ян 11А", 4),
        test("Ким Ли 11А", 3),
    };
    using Names = std::vector<std::string>;
    PupilDecisions decisions;
    // Even without decisions, spellings that differ in letter case or the hyphen of the class
    // share a row: «петров илья 11-а» joins the first two records, which makes 3. Rows stand in
    // the order their first record comes.
    std::vector<PupilSummary> rows = summarisePupils(records, {}, decisions);
    EXPECT_EQ(rowNames(rows), (Names{"Петров Илья 11А 3", "Птров Илья 11А 1", "Петров Илья 1",
                                     "Ким Ян 11А 1", "Ким Ли 11А 1"}));
    std::vector<PupilSuggestion> suggestions = suggestSamePupils(rows, decisions);
    ASSERT_EQ(suggestions.size(), 2u);  // «Ким Ян» and «Ким Ли» are too short to be offered
    // Suggestions name rows by their index in the list they were made from, so they mean nothing
    // for rows summarised anew.
    EXPECT_EQ(suggestions[0].first, 0u);
    EXPECT_EQ(suggestions[0].second, 1u);
    EXPECT_EQ(suggestions[0].reason, "в одном классе 11А имена отличаются на 1 букву");
    EXPECT_EQ(suggestions[1].first, 0u);
    EXPECT_EQ(suggestions[1].second, 2u);
    EXPECT_EQ(suggestions[1].reason, "то же имя без класса и с классом 11А");

    decisions.same = {{"Петров Илья 11А", "Птров Илья 11А"}};
    // The pair stands the other way round than in the suggestion, where the name with the class
    // came first; it is turned down all the same.
    decisions.different = {{"Петров Илья", "Петров Илья 11А"}};
    rows = summarisePupils(records, {}, decisions);
    EXPECT_EQ(rowNames(rows),
              (Names{"Петров Илья 11А 4", "Петров Илья 1", "Ким Ян 11А 1", "Ким Ли 11А 1"}));
    EXPECT_TRUE(suggestSamePupils(rows, decisions).empty());
    EXPECT_EQ(rows[0].right, 7 + 8 + 5 + 9);
    // The filter finds the merged row by either name and shows it whole.
    EXPECT_EQ(rowNames(summarisePupils(records, {"птров", {}, {}}, decisions)),
              (Names{"Петров Илья 11А 4"}));

    // Setting a spelling apart wins over joining by letter case and hyphen: its one test leaves
    // the row, which goes from 4 to 3, while the merge with «Птров» stays.
    decisions.apart = {"петров илья 11-а"};
    rows = summarisePupils(records, {}, decisions);
    EXPECT_EQ(rowNames(rows), (Names{"Петров Илья 11А 3", "Петров Илья 1", "петров илья 11-а 1",
                                     "Ким Ян 11А 1", "Ким Ли 11А 1"}));
}

// A Cyrillic letter takes two bytes in UTF-8, so counting bytes would give 2 for the one letter
// missing from «птров». «ё» and «е» count as different letters.
TEST(PupilDecisions, LetterDistanceCountsCyrillicLetters) {
    EXPECT_EQ(letterDistance("петров", "птров", 2), 1);
    EXPECT_EQ(letterDistance("петров", "петрова", 2), 1);
    EXPECT_EQ(letterDistance("ёжик", "ежик", 2), 1);
    // The true distance is 4. Past the limit of 2 the answer is just the limit plus 1, so 3 means
    // «too far» and not a count.
    EXPECT_EQ(letterDistance("иванов", "сидоров", 2), 3);
    EXPECT_EQ(letterDistance("ким", "ким", 2), 0);
}

}  // namespace
}  // namespace quiz
