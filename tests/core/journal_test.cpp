/*
 * Checks how result lines are written to a journal file, read back and cleared, mostly by
 * comparing the file's raw bytes with literals. One group of tests goes through a Quiz over a
 * temporary folder, and another calls the file-level functions on a path directly. Both pin the
 * same rules: entries are quoted and end in CR LF, the encoding follows what the file already
 * holds, and a failed write leaves earlier bytes alone. The archive tests build on the first
 * group's fixture and follow the removed bytes into the archive folder.
 */
#include "quiz/journal/journal.h"

#include <algorithm>
#include <functional>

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

class Journal : public ::testing::Test {
  protected:
    // Raw and undecoded, so the tests see the encoding, quotes and line ends that readJournal()
    // hides. The file name is spelled out, so a Quiz that writes to another name fails here.
    std::string bytes() const { return folder.read("Результаты.txt"); }

    TempFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    // Declared last because it is built from the three members above, which must be constructed
    // before it and destroyed after it.
    Quiz quiz{dialogs, folder.path(), clock};
};

// The comma in the second entry stays inside its quotes, so it comes back as one entry and not
// two.
TEST_F(Journal, AppendWritesQuotedWindows1251LinesWithCrLf) {
    quiz.appendJournal("Ян : вопросов - 2(верно -1) - оценка 3  (19.12.2024  9:05:07)");
    quiz.appendJournal("Б, В");
    EXPECT_EQ(bytes(),
              "\"\xDF\xED : \xE2\xEE\xEF\xF0\xEE\xF1\xEE\xE2 - 2(\xE2\xE5\xF0\xED\xEE -1) - "
              "\xEE\xF6\xE5\xED\xEA\xE0 3  (19.12.2024  9:05:07)\"\r\n"
              "\"\xC1, \xC2\"\r\n");
    EXPECT_EQ(quiz.readJournal(),
              (std::vector<std::string>{
                  "Ян : вопросов - 2(верно -1) - оценка 3  (19.12.2024  9:05:07)", "Б, В"}));
}

TEST_F(Journal, ClearingLeavesOneEmptyEntryThatLaterLinesFollow) {
    quiz.appendJournal("old");
    quiz.clearJournal();
    EXPECT_EQ(bytes(), "\"\"\r\n");
    // A cleared journal reads as one empty string, unlike a missing journal, which reads as no
    // entries at all.
    EXPECT_EQ(quiz.readJournal(), std::vector<std::string>{""});
    quiz.appendJournal("a");
    quiz.appendJournal("b");
    EXPECT_EQ(quiz.readJournal(), (std::vector<std::string>{"", "a", "b"}));
}

TEST_F(Journal, ClearingCreatesAMissingJournal) {
    quiz.clearJournal();
    EXPECT_EQ(bytes(), "\"\"\r\n");
}

// Without the added CR LF the new entry would run on from the hand-written text, and the two would
// no longer read back as separate entries.
TEST_F(Journal, AnOpenLastLineOfAHandEditedJournalIsClosedFirst) {
    folder.write("Результаты.txt", "\"a\"\r\nedited by hand");
    quiz.appendJournal("b");
    EXPECT_EQ(bytes(), "\"a\"\r\nedited by hand\r\n\"b\"\r\n");
    EXPECT_EQ(quiz.readJournal(), (std::vector<std::string>{"a", "edited by hand", "b"}));
}

TEST_F(Journal, AJournalThatDoesNotExistReadsAsEmpty) {
    EXPECT_TRUE(quiz.readJournal().empty());
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(quiz.journalPath()));
}

TEST_F(Journal, QuotesInANameAreDoubledAndComeBackWhole) {
    // Three quotes, an odd number, together with a comma: written without doubling, they would
    // upset where the field ends.
    const std::string line = "Иван \"Ваня\", 9\"Б : вопросов - 1(верно -1)";
    quiz.appendJournal(line);
    // Nine bytes reach just past the doubled quote: the opening quote, four letters, a space, two
    // quotes and the first letter of the nickname.
    EXPECT_EQ(bytes().substr(0, 9), "\"\xC8\xE2\xE0\xED \"\"\xC2");
    EXPECT_EQ(quiz.readJournal(), std::vector<std::string>{line});
}

// Outside quotes a comma separates fields, so the first line gives two entries; the bare number
// comes back as text.
TEST_F(Journal, AHandWrittenJournalReadsFieldByField) {
    folder.write("Результаты.txt", "no quotes, two fields\r\n12\r\n\"ok\"\r\n");
    EXPECT_EQ(quiz.readJournal(),
              (std::vector<std::string>{"no quotes", "two fields", "12", "ok"}));
}

TEST_F(Journal, AFolderInPlaceOfTheJournalFailsToWriteNamingIt) {
    std::filesystem::create_directory(quiz.journalPath());
    using Write = std::pair<ErrorKind, std::function<void()>>;
    // Both operations meet the same obstacle but must report different kinds, so each call is
    // paired with the kind it should throw.
    for (const auto& [kind, write] :
         {Write(ErrorKind::JournalNotWritable, [&] { quiz.appendJournal("x"); }),
          Write(ErrorKind::JournalNotCleared, [&] { quiz.clearJournal(); })}) {
        try {
            write();
            // Reached only when the write did not throw; without it a silent success would pass
            // the test.
            ADD_FAILURE() << "no error";
        } catch (const QuizError& error) {
            EXPECT_EQ(error.kind(), kind);
            EXPECT_NE(std::string(error.what()).find("Результаты.txt"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find("папка"), std::string::npos) << error.what();
        }
    }
}

// Clearing creates a missing journal, but only in a folder that exists.
TEST_F(Journal, AMissingFolderFailsToWrite) {
    Quiz elsewhere(dialogs, pathIn(folder.path(), "нет такой папки"), clock);
    EXPECT_THROW(elsewhere.appendJournal("x"), QuizError);
    EXPECT_THROW(elsewhere.clearJournal(), QuizError);
}

TEST_F(Journal, AReadOnlyJournalKeepsItsLines) {
    // An account such as root can write in spite of the permission bits, and then the expected
    // error would never come.
    if (!testolet::testing::permissionsAreEnforced(folder)) {
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    quiz.appendJournal("kept");
    const std::string before = bytes();
    // Replaces all the permission bits, leaving the owner's read right, so bytes() can still read
    // the file afterwards.
    std::filesystem::permissions(quiz.journalPath(), std::filesystem::perms::owner_read);
    try {
        quiz.appendJournal("lost");
        ADD_FAILURE() << "no error";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::JournalNotWritable);
        EXPECT_NE(std::string(error.what()).find("нет права на запись"), std::string::npos);
    }
    // The refused append must neither truncate the file nor leave part of an entry in it.
    EXPECT_EQ(bytes(), before);
}

TEST_F(Journal, AReadOnlyFolderCannotTakeANewJournal) {
    if (!testolet::testing::permissionsAreEnforced(folder)) {
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    // Without the write right no file can be created in the folder, while read and execute still
    // let it be listed and entered.
    std::filesystem::permissions(
        folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(quiz.appendJournal("x"), QuizError);
    EXPECT_THROW(quiz.clearJournal(), QuizError);
}

struct EncodingCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    std::string before;  // the journal's bytes before the append
    std::string added;   // what the append adds for the entry "Яна"
};

class JournalEncoding : public ::testing::TestWithParam<EncodingCase> {};

// line repeated to 200 KiB.
std::string repeatedLine(const std::string& line) {
    std::string text;
    // Adds whole lines, so the result may pass the limit by less than one line; an empty line
    // would never end the loop. 200 KiB is more than two ends of 64 KiB, which leaves a middle
    // that belongs to neither.
    while (text.size() < 200 * 1024) {
        text += line;
    }
    return text;
}

// A journal keeps its one encoding: the trainer's own stays Windows-1251 byte for byte, one a
// teacher converted to UTF-8 gets UTF-8, so that it never mixes the two.
TEST_P(JournalEncoding, TheAppendedEntryTakesTheJournalsEncoding) {
    TempFolder folder;
    const auto path = folder.write("j.txt", GetParam().before);
    appendJournalEntry(path, "Яна");
    // The old bytes must stand unchanged before the addition: an append never converts what is
    // there.
    EXPECT_EQ(folder.read("j.txt"), GetParam().before + GetParam().added);
    const std::vector<std::string> entries = readJournalFile(path);
    ASSERT_FALSE(entries.empty());
    // Reading must settle on the same encoding as the append did, or the name would come back
    // garbled.
    EXPECT_EQ(entries.back(), "Яна");
}

// An empty or purely ASCII journal gives no sign of its encoding and gets Windows-1251, unless a
// byte order mark says UTF-8. In LongUtf8CutLetter the opening quote puts each two-byte letter at
// an odd offset. The file has 1 + 204800 + 3 = 204804 bytes, so its last 65536 start at offset
// 139268, which is even and therefore the second byte of a letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalEncoding,
    ::testing::Values(
        EncodingCase{"New", "", "\"\xDF\xED\xE0\"\r\n"},
        EncodingCase{"Ascii", "\"Ivan\"\r\n", "\"\xDF\xED\xE0\"\r\n"},
        EncodingCase{"Windows1251", "\"\xC8\xE2\xE0\xED\"\r\n", "\"\xDF\xED\xE0\"\r\n"},
        EncodingCase{"Utf8", "\"Иван\"\r\n", "\"Яна\"\r\n"},
        EncodingCase{"Utf8WithBom", "\xEF\xBB\xBF\"Иван\"\r\n", "\"Яна\"\r\n"},
        // "Рс" in Windows-1251 is D0 F1, a UTF-8 lead byte without its follower: not UTF-8.
        EncodingCase{"Windows1251NotUtf8", "\"\xD0\xF1\"\r\n", "\"\xDF\xED\xE0\"\r\n"},
        // A journal longer than the two ends an append reads, 64 KiB each: judged by its end,
        // or by its start when its end is ASCII alone.
        EncodingCase{"LongUtf8", repeatedLine("\"Иван\"\r\n"), "\"Яна\"\r\n"},
        EncodingCase{"LongWindows1251", repeatedLine("\"\xC8\xE2\xE0\xED\"\r\n"),
                     "\"\xDF\xED\xE0\"\r\n"},
        EncodingCase{"LongUtf8WithBomAsciiEnd",
                     "\xEF\xBB\xBF\"Ivan\"\r\n" + repeatedLine("\"Ivan\"\r\n"), "\"Яна\"\r\n"},
        EncodingCase{"LongUtf8StartAsciiEnd", "\"Иван\"\r\n" + repeatedLine("\"Ivan\"\r\n"),
                     "\"Яна\"\r\n"},
        EncodingCase{"LongWindows1251StartAsciiEnd",
                     "\"\xC8\xE2\xE0\xED\"\r\n" + repeatedLine("\"Ivan\"\r\n"),
                     "\"\xDF\xED\xE0\"\r\n"},
        // A UTF-8 end whose first bytes, where the read began, are the middle of a letter.
        EncodingCase{"LongUtf8CutLetter", "\"" + repeatedLine("Ж") + "\"\r\n", "\"Яна\"\r\n"},
        EncodingCase{"LongLastLineOpen", repeatedLine("\"Ivan\"\r\n") + "Ivan",
                     "\r\n\"\xDF\xED\xE0\"\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(JournalFile, AUtf8JournalTakesWhatWindows1251CannotHold) {
    TempFolder folder;
    const auto path = folder.write("j.txt", "\"Иван\"\r\n");
    appendJournalEntry(path, "日本");
    EXPECT_EQ(folder.read("j.txt"), "\"Иван\"\r\n\"日本\"\r\n");
}

// What a clearing removes is kept, byte for byte, in one new file of the archive folder.
class JournalArchive : public Journal {
  protected:
    std::filesystem::path archiveFolder() const {
        return pathIn(folder.path(), kJournalArchiveFolderName);
    }
    std::vector<std::string> archiveNames() const {
        std::vector<std::string> names;
        std::error_code ignored;
        // With an error code a missing folder gives an empty range instead of an exception, so no
        // archive reads as no names.
        for (const auto& item : std::filesystem::directory_iterator(archiveFolder(), ignored)) {
            names.push_back(textOf(item.path().filename()));
        }
        // Directory iteration has no specified order.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The three journals are Windows-1251, UTF-8 and a line left open, so any recoding or tidying on
// the way to the archive would show. Clearings this close together can share a second and still
// need three different names.
TEST_F(JournalArchive, EachClearingKeepsTheRemovedBytesUnderANewName) {
    std::vector<std::string> kept;
    for (const std::string& journal :
         {std::string("\"\xC8\xE2\xE0\xED\"\r\n\"\xDF\"\r\n"), std::string("\"\"\r\n\"Иван\"\r\n"),
          std::string("edited by hand")}) {
        folder.write("Результаты.txt", journal);
        quiz.clearJournal();
        EXPECT_EQ(bytes(), "\"\"\r\n");
        kept.push_back(journal);
    }
    const std::vector<std::string> names = archiveNames();
    ASSERT_EQ(names.size(), 3u);
    std::vector<std::string> archived;
    for (const std::string& name : names) {
        EXPECT_TRUE(journalArchiveTime(name).has_value()) << name;
        archived.push_back(folder.read(kJournalArchiveFolderName + "/" + name));
    }
    // Name order need not be clearing order: within one second the name with " (2)" sorts before
    // the plain one, since a space comes before a dot. Only the contents are compared.
    std::sort(kept.begin(), kept.end());
    std::sort(archived.begin(), archived.end());
    EXPECT_EQ(archived, kept);
}

TEST_F(JournalArchive, NothingToKeepMakesNoArchive) {
    quiz.clearJournal();  // no journal yet
    quiz.clearJournal();  // only the empty entry
    EXPECT_EQ(bytes(), "\"\"\r\n");
    EXPECT_TRUE(archiveNames().empty());
}

// The archive must be secured before the journal is emptied; in the other order this failure would
// lose the results.
TEST_F(JournalArchive, AFileInPlaceOfTheArchiveFolderKeepsTheJournal) {
    quiz.appendJournal("kept");
    const std::string before = bytes();
    folder.write(kJournalArchiveFolderName, "not a folder");
    try {
        quiz.clearJournal();
        ADD_FAILURE() << "cleared without an archive";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::JournalNotCleared);
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // message's opening words.
        EXPECT_EQ(std::string(error.what()).rfind("Журнал результатов не очищен: ", 0), 0u)
            << error.what();
        EXPECT_NE(std::string(error.what()).find(kJournalArchiveFolderName), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(bytes(), before);
}

TEST(JournalArchiveName, NamesTheClearingsTimeAndCountsClearingsOfOneSecond) {
    std::tm time{};
    time.tm_mday = 20;
    // Months count from 0 and years from 1900, so 11 and 126 mean December 2026.
    time.tm_mon = 11;
    time.tm_year = 126;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    EXPECT_EQ(journalArchiveFileName(time), "Результаты до 20.12.2026 09-05-07.txt");
    EXPECT_EQ(journalArchiveFileName(time, 2), "Результаты до 20.12.2026 09-05-07 (2).txt");
    for (const int copy : {1, 2, 12}) {
        const auto parsed = journalArchiveTime(journalArchiveFileName(time, copy));
        ASSERT_TRUE(parsed.has_value());
        // The copy number is no part of the time, so every copy leads back to the plain name.
        // Formatting both sides also avoids comparing std::tm values, which have no equality
        // operator.
        EXPECT_EQ(journalArchiveFileName(*parsed), journalArchiveFileName(time));
    }
    // Refused in turn: the journal's own name, an hour of one digit, text after the extension, and
    // a name without a time.
    for (const char* other : {"Результаты.txt", "Результаты до 20.12.2026 9-05-07.txt",
                              "Результаты до 20.12.2026 09-05-07.txt~", "Результаты до .txt"}) {
        EXPECT_FALSE(journalArchiveTime(other).has_value()) << other;
    }
}

// The first entry is ASCII, so the file counts as Windows-1251, which has no such characters. The
// append must throw and not write substitutes, and it must do so before touching the file.
TEST(JournalFile, ATextWindows1251CannotHoldIsRefusedAndNothingIsWritten) {
    TempFolder folder;
    const auto path = folder.path() / "j.txt";
    appendJournalEntry(path, "one");
    EXPECT_THROW(appendJournalEntry(path, "日本"), QuizError);
    EXPECT_EQ(folder.read("j.txt"), "\"one\"\r\n");
}

}  // namespace
}  // namespace quiz
