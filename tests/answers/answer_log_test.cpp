/*
 * Checks the answer log from writing to archiving, against real files in a temporary folder. A
 * graded test goes through appendGradedTest, which saves the journal entry first and the answer
 * lines after it, so the failure tests look at what each half left behind. The parser is fed both
 * what the writer made and text edited by hand, and must give back the answers and name the lines
 * it could not read. Clearing the journal then moves log and journal to the archive under matching
 * names. The last tests cover the picture hash stored in the lines.
 */
#include "quiz/journal/answer_log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quiz/journal/journal.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using testolet::testing::TempFolder;

const std::string kBom = "\xEF\xBB\xBF";
// Twelve columns, the number the parser demands of a line. The result column has no field of its
// own in AnsweredQuestion: it follows from the right and the chosen option.
const std::string kHeader =
    "Дата;Время;Ученик;Набор;Место в тесте;Рисунок;Хэш рисунка;Верный ответ;Выбранный ответ;"
    "Результат;Верный ответ показан;Секунды\r\n";

// Date and time are the ones in kEntry, so that a line and its journal entry belong to the same
// test. The defaults give «нет» and «12,4» in the last two columns.
AnsweredQuestion answer(std::string pupil, int place, std::string picture, int right, int chosen,
                        bool revealed = false, double seconds = 12.4) {
    return {"19.12.2024",       "9:05:07", std::move(pupil), "Механика", place,  std::move(picture),
            "00112233aabbccdd", right,     chosen,           revealed,   seconds};
}

const std::string kEntry = "Ян : вопросов - 2(верно -1) - оценка 3  (19.12.2024  9:05:07)";

class AnswerLogFile : public ::testing::Test {
  protected:
    std::string log() const { return folder.read("Ответы.csv"); }
    fs::path archive() const { return pathIn(folder.path(), "Архив журнала"); }
    // A missing archive gives an empty list, because the error code keeps the iterator from
    // throwing. Folder order is unspecified, so the names are sorted; «Ответы» then comes before
    // «Результаты», and the tests rely on index 0 being the log.
    std::vector<std::string> archiveNames() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& item : fs::directory_iterator(archive(), ignored)) {
            names.push_back(textOf(item.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
};

// Compares whole files byte for byte, so the mark, the CRLF line ends, the decimal comma and the
// column order are all fixed here.
TEST_F(AnswerLogFile, AGradedTestWritesItsEntryAndItsLinesInTheLogsExactBytes) {
    appendGradedTest(
        folder.path(), kEntry,
        {answer("Ян", 1, "q01.png", 2, 2), answer("Ян", 2, "q 02.png", 4, 1, true, 3)});
    EXPECT_EQ(readJournalFile(pathIn(folder.path(), "Результаты.txt")),
              std::vector<std::string>{kEntry});
    // The second answer has right 4 and chosen 1, hence «неверно»; it was revealed, hence «да»;
    // and 3 seconds are written with their tenth, as «3,0».
    EXPECT_EQ(log(), kBom + kHeader +
                         "19.12.2024;9:05:07;Ян;Механика;1;q01.png;00112233aabbccdd;2;2;верно;нет;"
                         "12,4\r\n"
                         "19.12.2024;9:05:07;Ян;Механика;2;q 02.png;00112233aabbccdd;4;1;неверно;"
                         "да;3,0\r\n");

    // The second test adds its lines and no second header.
    const std::string first = log();
    appendGradedTest(folder.path(), "Б", {answer("Б", 1, "q01.png", 1, 3)});
    EXPECT_EQ(log(), first +
                         "19.12.2024;9:05:07;Б;Механика;1;q01.png;00112233aabbccdd;1;3;неверно;нет;"
                         "12,4\r\n");
}

TEST_F(AnswerLogFile, TextsThatASpreadsheetWouldSplitOrRunAreQuotedAndReadBackAsTyped) {
    // Between them the texts hold the separator, quotes, outer spaces and the first characters =,
    // -, + and @, which a spreadsheet may take for a formula.
    const std::vector<AnsweredQuestion> tricky = {
        answer("Петров; 7А", 1, "q01.png", 1, 1),
        answer("\"Лис\" Иванов", 2, "q02.png", 2, 3),
        answer("=HYPERLINK(\"x\")", 3, "q03.png", 3, 3),
        answer("-Сидоров", 4, "+q04.png", 4, 4, true, 0.04),
        answer(" Пробел ", 5, "@q05.png", 1, 2),
    };
    appendGradedTest(folder.path(), kEntry, tricky);
    const std::string bytes = log();
    EXPECT_NE(bytes.find(";\"Петров; 7А\";"), std::string::npos);
    EXPECT_NE(bytes.find(";\"\"\"Лис\"\" Иванов\";"), std::string::npos);
    // Both rules at once: an apostrophe goes before the equals sign, and the quotes inside make
    // the field quoted with each of them doubled.
    EXPECT_NE(bytes.find(";\"'=HYPERLINK(\"\"x\"\")\";"), std::string::npos);
    // The apostrophe alone does not call for quoting, so this field stays bare.
    EXPECT_NE(bytes.find(";'-Сидоров;"), std::string::npos);
    const AnswerLog read = readAnswerLogFile(pathIn(folder.path(), "Ответы.csv"));
    EXPECT_TRUE(read.skipped.empty());
    ASSERT_EQ(read.answers.size(), tricky.size());
    for (std::size_t i = 0; i < tricky.size(); ++i) {
        AnsweredQuestion expected = tricky[i];
        // Seconds lose precision in the file: 0.04 is written as 0,0. They are taken from the read
        // answer so that the remaining fields can be compared exactly, and are checked on their
        // own within 0.05.
        expected.seconds = read.answers[i].seconds;  // kept to a tenth
        EXPECT_EQ(read.answers[i], expected) << i;
        EXPECT_NEAR(read.answers[i].seconds, tricky[i].seconds, 0.05) << i;
    }
    // A text that begins with a byte-order mark keeps it, even on a file's first line.
    AnsweredQuestion marked = answer("Ян", 1, "q.png", 1, 1);
    // The date is the first column, so this mark lands on the very first bytes of the parsed text,
    // where a file's own mark would stand. Dropping it there would change the date.
    marked.date = kBom + "12.2026";
    EXPECT_EQ(parseAnswerLog(answerLogLine(marked)).answers.at(0), marked);
}

TEST(AnswerLogReading, AHandEditedLogIsReadAsFarAsItCanAndTheRestListedWithLineAndReason) {
    // The one line that is right in every field, with a decimal comma; a later line uses a point,
    // and both must be read.
    const std::string good = "20.12.2026;10:00:00;Ян;Т;1;q01.png;ab;2;2;верно;нет;5,5\r\n";
    // Each bad line breaks a different rule, so each reason below can be traced to one line.
    // Numbers count physical lines: the quoted name with a line break fills 12 and 13, which puts
    // the repeated header on 14. The blank line and that second header are passed over without
    // being listed.
    const std::string bytes =
        kBom + kHeader + good +                                                         // line 2
        "\r\n" +                                                                        // 3: blank
        "20.12.2026;10:00:00;Ян;Т;2;q02.png;ab;5;2;неверно;нет;1\r\n" +                 // 4
        "20.12.2026;10:00:00;Ян;Т;3;q03.png;ab;2;x;неверно;нет;1\r\n" +                 // 5
        "20.12.2026;10:00:00;Ян;Т;4;q04.png;ab;2;3;верно;нет;1\r\n" +                   // 6
        "20.12.2026;10:00:00;Ян;Т;5;q05.png;ab;2;3\r\n" +                               // 7
        "20.12.2026;10:00:00;Ян;Т;0;q06.png;ab;2;3;неверно;нет;1\r\n" +                 // 8
        "20.12.2026;10:00:00;Ян;Т;7;q07.png;ab;2;3;неверно;может;1\r\n" +               // 9
        "20.12.2026;10:00:00;Ян;Т;8;q08.png;ab;2;3;неверно;нет;-4\r\n" +                // 10
        "20.12.2026;10:00:00;;Т;9;q09.png;ab;2;3;неверно;нет;1\r\n" +                   // 11
        "20.12.2026;10:00:00;\"Две\r\nстроки\";Т;10;q10.png;ab;1;1;верно;да;2.5\r\n" +  // 12-13
        kHeader +                                                                       // 14
        "20.12.2026;10:00:00;\xC8\xE2;Т;11;q11.png;ab;1;1;верно;нет;1\r\n" +            // 15
        "20.12.2026;10:00:00;Ян;Т;12;q12.png;ab;1;1;верно;нет;1\n" +                    // 16: LF
        "20.12.2026;10:00:00;\"Ян;Т;13;q13.png;ab;1;1;верно;нет;1";                     // 17: open
    const AnswerLog log = parseAnswerLog(bytes);

    ASSERT_EQ(log.answers.size(), 3u);
    EXPECT_EQ(log.answers[0].picture, "q01.png");
    EXPECT_DOUBLE_EQ(log.answers[0].seconds, 5.5);
    EXPECT_EQ(log.answers[1].pupil, "Две\r\nстроки");
    EXPECT_DOUBLE_EQ(log.answers[1].seconds, 2.5);
    EXPECT_TRUE(log.answers[1].revealed);
    EXPECT_EQ(log.answers[2].place, 12);

    // Line number and a part of the reason, in file order. The reasons are searched for and not
    // compared whole, so wording around them may change.
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {4, "«Верный ответ» значение «5» — не ответ от 1 до 4"},
        {5, "«Выбранный ответ» значение «x» — не ответ от 1 до 4"},
        {6, "результат «верно» не сходится с ответами 2 и 3"},
        {7, "полей 9 вместо 12"},
        {8, "«Место в тесте» значение «0» — не номер вопроса"},
        {9, "«Верный ответ показан» значение «может» — не «да» и не «нет»"},
        {10, "«Секунды» значение «-4» — не число секунд"},
        {11, "нет имени ученика"},
        {15, "в столбце «Ученик» не текст UTF-8"},
        {17, "кавычка поля не закрыта до конца файла"},
    };
    // Asserted, since the loop below indexes skipped by the positions of expected.
    ASSERT_EQ(log.skipped.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.skipped[i].line, expected[i].first) << i;
        EXPECT_NE(log.skipped[i].reason.find(expected[i].second), std::string::npos)
            << log.skipped[i].reason;
    }
    // A line that is no UTF-8 is still shown, as text.
    EXPECT_NE(log.skipped[8].text.find("Ив"), std::string::npos);
}

// A long log is read in parts side by side: the answers keep their order, and a bad line is
// named by its line in the whole file, whichever part it fell in, with LF and lone CR line
// ends counted as the short log counts them.
TEST(AnswerLogReading, ALongLogReadInPartsKeepsTheOrderAndTheLineNumbers) {
    std::string bytes = kBom + kHeader;
    // Filled while the text is built, so the expected numbers do not depend on the parser's own
    // counting.
    std::vector<std::size_t> badLines;
    std::size_t line = 2;
    int place = 0;
    while (bytes.size() < 12 * 1024 * 1024) {
        // Bad lines come at every multiple of 9973, spread over the whole text. Odd ones end in LF
        // and even ones in a lone CR: 9973 gets LF, 19946 gets CR. The good lines between them end
        // in CRLF.
        if (line % 9973 == 0) {
            bytes += "испорчено " + std::to_string(line) + (line % 2 ? "\n" : "\r");
            badLines.push_back(line);
        } else {
            // Runs from 1 to 30000 and starts again, advancing on good lines alone. The chosen
            // option below stays in 1 to 4: place 3 gives 4, place 4 gives 1.
            place = place % 30000 + 1;
            bytes += answerLogLine(answer("Ученик", place, "q.png", 1, 1 + place % 4));
        }
        ++line;
    }
    const AnswerLog log = parseAnswerLog(bytes);
    ASSERT_EQ(log.skipped.size(), badLines.size());
    for (std::size_t i = 0; i < badLines.size(); ++i) {
        EXPECT_EQ(log.skipped[i].line, badLines[i]);
        EXPECT_EQ(log.skipped[i].text, "испорчено " + std::to_string(badLines[i]));
    }
    // line has gone one past the end, so line - 2 is the number of lines after the header; the
    // rest after taking off the bad ones must be answers.
    ASSERT_EQ(log.answers.size(), line - 2 - badLines.size());
    for (std::size_t i = 0; i < log.answers.size(); ++i) {
        // Answer 0 has place 1, answer 29999 has 30000 and answer 30000 has 1 again, so a lost,
        // doubled or misplaced part shows at once. The assertion stops at the first mismatch and
        // spares a flood of messages.
        ASSERT_EQ(log.answers[i].place, static_cast<int>(i % 30000 + 1)) << i;
    }
}

TEST_F(AnswerLogFile, AnEmptyLogGetsItsHeaderAndAnOpenLastLineOfAnEditedLogIsClosedFirst) {
    // The file exists but holds nothing, which must count as a new log: the mark and the header
    // are still due.
    folder.write("Ответы.csv", "");
    appendGradedTest(folder.path(), kEntry, {answer("Ян", 1, "q01.png", 2, 2)});
    EXPECT_TRUE(log().starts_with(kBom + kHeader + "19.12.2024;")) << log();

    // The last line has no line end. Appending straight after it would join the teacher's text and
    // the new answer into one broken line.
    folder.write("Ответы.csv", kBom + kHeader + "правка учителя");
    appendGradedTest(folder.path(), kEntry, {answer("Ян", 1, "q01.png", 2, 2)});
    // The edited text is kept as it was, though it is no valid answer line, and just gets its
    // CRLF.
    EXPECT_EQ(log(), kBom + kHeader + "правка учителя\r\n" +
                         "19.12.2024;9:05:07;Ян;Механика;1;q01.png;00112233aabbccdd;2;2;верно;нет;"
                         "12,4\r\n");
}

TEST_F(AnswerLogFile, AJournalThatCannotBeWrittenLeavesTheLogUntouched) {
    // A folder under the journal's name makes writing fail for any user, root included, where a
    // permission would not.
    fs::create_directory(pathIn(folder.path(), "Результаты.txt"));
    try {
        appendGradedTest(folder.path(), kEntry, {answer("Ян", 1, "q01.png", 2, 2)});
        FAIL() << "no error";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::JournalNotWritable);
    }
    // The log is not even created: answers without their journal entry would describe a test that
    // was never recorded.
    EXPECT_FALSE(fs::exists(pathIn(folder.path(), "Ответы.csv")));
}

TEST_F(AnswerLogFile, ALogThatCannotBeWrittenIsReportedAfterTheEntryWasSaved) {
    // Returns the message for the caller to search, and a text that matches nothing expected if no
    // error came.
    const auto failure = [&] {
        try {
            appendGradedTest(folder.path(), kEntry, {answer("Ян", 1, "q01.png", 2, 2)});
        } catch (const QuizError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::AnswerLogNotWritable);
            return std::string(error.what());
        }
        return std::string("no error");
    };
    fs::create_directory(pathIn(folder.path(), "Ответы.csv"));
    EXPECT_NE(failure().find("Результат записан в журнал, но ответы теста не записаны в"),
              std::string::npos);
    // The entry stays in the journal although the call threw, which is what the message tells the
    // user. Repeating the call would add the entry twice.
    EXPECT_EQ(readJournalFile(pathIn(folder.path(), "Результаты.txt")),
              std::vector<std::string>{kEntry});
}

TEST_F(AnswerLogFile, ALinkInTheLogsPlaceIsRefusedAfterTheEntryWasSavedAndNotFollowed) {
    // The link's target has known contents, so that a write through the link would show in the
    // check at the end.
    const fs::path outside = folder.write("чужой.csv", "чужое");
    fs::create_symlink(outside, pathIn(folder.path(), "Ответы.csv"));
    try {
        appendGradedTest(folder.path(), kEntry, {answer("Ян", 1, "q01.png", 2, 2)});
        // Notes the failure and goes on, so the checks of the target and the journal still run.
        ADD_FAILURE() << "no error";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::AnswerLogNotWritable);
        EXPECT_NE(std::string(error.what()).find("на месте файла ссылка"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(folder.read("чужой.csv"), "чужое");
    EXPECT_EQ(readJournalFile(pathIn(folder.path(), "Результаты.txt")),
              std::vector<std::string>{kEntry});
}

// Needs file permissions to hold: as root it skips, and runs again as an unprivileged user.
TEST_F(AnswerLogFile, AFolderClosedButForTheJournalTakesNoLogUntilAWritableLogIsPlacedThere) {
    // The journal has to exist beforehand, since no file can be created once the folder is closed.
    folder.write("Результаты.txt", "");
    // Without the write permission files in the folder can still be opened, and written if their
    // own permissions allow it, but none can be created, renamed or removed.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Tries to create a file to learn whether the permissions bind this user; if the file opens,
    // the rest would prove nothing.
    const bool enforced = !std::ofstream(pathIn(folder.path(), "probe"));
    if (!enforced) {
        // Given back before leaving, so that the temporary folder can be removed.
        fs::permissions(folder.path(), fs::perms::owner_all);
        GTEST_SKIP() << "file permissions do not hold for root";
    }
    // No error is expected here: where a log cannot be created the entry is saved and the answers
    // are left out.
    appendGradedTest(folder.path(), kEntry, {answer("Ян", 1, "q01.png", 2, 2)});
    EXPECT_FALSE(fs::exists(pathIn(folder.path(), "Ответы.csv")));
    fs::permissions(folder.path(), fs::perms::owner_all);
    folder.write("Ответы.csv", "");
    // Made while the folder is open. It keeps its own permissions, so files can be added to it
    // after its parent is closed again.
    fs::create_directory(archive());
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    appendGradedTest(folder.path(), kEntry, {answer("Ян", 1, "q01.png", 2, 2)});
    const std::string written = log();
    EXPECT_EQ(written, kBom + kHeader +
                           "19.12.2024;9:05:07;Ян;Механика;1;q01.png;00112233aabbccdd;2;2;верно;"
                           "нет;12,4\r\n");
    // Two entries against one answer line: the first call saved its entry without a log.
    EXPECT_EQ(readJournalFile(pathIn(folder.path(), "Результаты.txt")),
              (std::vector<std::string>{kEntry, kEntry}));

    // Clearing there: the answers are copied to the archive, the log emptied in place.
    clearJournalFile(pathIn(folder.path(), "Результаты.txt"));
    // Opened again before the assertions below, which could otherwise end the test with the folder
    // still closed.
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(log(), kBom + kHeader);
    const std::vector<std::string> names = archiveNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(folder.read("Архив журнала/" + names[0]), written);
}

TEST_F(AnswerLogFile, ClearingMovesTheLogToTheArchiveBesideTheJournalAndANewLogTakesItsPlace) {
    appendGradedTest(folder.path(), kEntry, {answer("Ян", 1, "q01.png", 2, 2)});
    const std::string kept = log();
    clearJournalFile(pathIn(folder.path(), "Результаты.txt"));

    EXPECT_EQ(log(), kBom + kHeader);  // a new log in its place at once
    const std::vector<std::string> names = archiveNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with("Ответы до ") && names[0].ends_with(".csv")) << names[0];
    EXPECT_TRUE(names[1].starts_with("Результаты до ")) << names[1];
    // Same date-name rule: only the word and the extension differ.
    EXPECT_EQ(names[0].substr(std::string("Ответы").size(), names[0].size() - 16),
              names[1].substr(std::string("Результаты").size(), names[1].size() - 24));
    EXPECT_EQ(folder.read("Архив журнала/" + names[0]), kept);

    // The log now holds just its header, so the same answer must give the same bytes as before
    // clearing, with no second header.
    appendGradedTest(folder.path(), kEntry, {answer("Ян", 1, "q01.png", 2, 2)});
    EXPECT_EQ(log(), kept);  // with its header again

    // A log without answers stays where it is.
    folder.write("Ответы.csv", kBom + kHeader);
    clearJournalFile(pathIn(folder.path(), "Результаты.txt"));
    EXPECT_EQ(log(), kBom + kHeader);
    EXPECT_EQ(archiveNames().size(), 3u);  // the second journal only
}

TEST(AnswerLogArchive, NamesFollowTheJournalArchiveNames) {
    // tm counts years from 1900 and months from 0, so 11 is December.
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 20;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    EXPECT_EQ(answerLogArchiveFileName(time), "Ответы до 20.12.2026 09-05-07.csv");
    // A number given as the second argument goes in brackets before the extension, which keeps two
    // names of the same second apart.
    EXPECT_EQ(answerLogArchiveFileName(time, 2), "Ответы до 20.12.2026 09-05-07 (2).csv");
}

TEST(PictureHash, TellsVersionsOfAPictureApartAndNothingForWhatIsNoRegularFile) {
    EXPECT_EQ(contentHash(""), "cbf29ce484222325");  // FNV-1a's published values
    EXPECT_EQ(contentHash("a"), "af63dc4c8601ec8c");
    TempFolder folder;
    const fs::path picture = folder.write("q01.png", "версия 1");
    const std::string first = pictureContentHash(picture);
    EXPECT_EQ(first, contentHash("версия 1"));
    // The new text is as long as the old one, so a hash that looked at the size alone would not
    // tell them apart.
    folder.write("q01.png", "версия 2");
    EXPECT_NE(pictureContentHash(picture), first);
    // A missing file and a folder both give an empty hash and no error.
    EXPECT_EQ(pictureContentHash(pathIn(folder.path(), "нет.png")), "");
    EXPECT_EQ(pictureContentHash(folder.path()), "");
}

TEST(PictureHash, IsNothingForALinkToAPicture) {
    TempFolder folder;
    const fs::path picture = folder.write("q01.png", "версия 1");
    // Shows first that the picture itself has a hash, so the empty result below is due to the
    // link.
    ASSERT_NE(pictureContentHash(picture), "");
    fs::create_symlink(picture, pathIn(folder.path(), "ссылка.png"));
    EXPECT_EQ(pictureContentHash(pathIn(folder.path(), "ссылка.png")), "");
}

}  // namespace
}  // namespace quiz
