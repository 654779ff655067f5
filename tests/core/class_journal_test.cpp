// Reading a set folder's journal and archives for the teacher: both encodings, hand edits kept
// apart, an unreadable archive reported, nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quiz/class_results/class_journal.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "temp_folder.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using testolet::testing::TempFolder;

// Only the encoded bytes are kept. The tests write them to disk and then expect UTF-8 names back,
// so a reader that took the file as it stands would fail them.
std::string cp1251(const std::string& utf8) {
    return encodeWindows1251(utf8).bytes;
}

// The two names sort one way as text and the other way by date: "02.12" comes before "15.11", yet
// 15 November is the older. An order by file name alone would therefore put A first and fail the
// order test.
const std::string kArchiveA = kJournalArchiveFolderName + "/Результаты до 02.12.2026 10-00-00.txt";
const std::string kArchiveB = kJournalArchiveFolderName + "/Результаты до 15.11.2026 08-00-00.txt";

// A journal cleared once, with a hand edit, and two archives in the two encodings.
void writeClassFolder(const TempFolder& folder) {
    fs::create_directory(pathIn(folder.path(), kJournalArchiveFolderName));
    folder.write(kArchiveB, cp1251("\"Иванов Пётр 11А : вопросов - 10(верно -7) - оценка 4  "
                                   "(14.11.2026  9:05:07)\"\r\n"));
    folder.write(kArchiveA,
                 "\xEF\xBB\xBF\"\"\r\n\"Сидорова Аня 9Б : вопросов - 5(верно -5) - оценка 5  "
                 "(01.12.2026  12:00:00)\"\r\n");
    // Five lines: an empty entry, a record, a hand edit, a line with 9 right out of 3 asked, and a
    // record. That gives two records and three other lines; with the archives the folder holds
    // four of each, the counts the tests below rely on.
    folder.write("Результаты.txt",
                 cp1251("\"\"\r\n"
                        "\"Орлова \"Малышка\" 10В : вопросов - 4(верно -1) - оценка 2  "
                        "(03.12.2026  8:00:00)\"\r\n"
                        "исправлено учителем, см. тетрадь\r\n"
                        "\"Кот : вопросов - 3(верно -9) - оценка 5  (03.12.2026  8:00:00)\"\r\n"
                        "\"Ким, Олег 7 : вопросов - 20(верно -19) - оценка 5  "
                        "(04.12.2026  8:00:00)\"\r\n"));
}

TEST(ClassJournal, ReadsArchivesOldestFirstThenTheJournal) {
    TempFolder folder;
    writeClassFolder(folder);
    const ClassJournal journal = readClassJournal(folder.path());
    // Records follow the order of the sources, so the indexes below depend on it: 0 from B, 1 from
    // A, 2 and 3 from the journal.
    EXPECT_EQ(journal.sources, (std::vector<std::string>{kArchiveB, kArchiveA, "Результаты.txt"}));
    EXPECT_TRUE(journal.failures.empty());
    // ASSERT rather than EXPECT, since with fewer records the indexing below would run past the
    // end of the vector.
    ASSERT_EQ(journal.records.size(), 4u);
    EXPECT_EQ(journal.records[0].pieces.name, "Иванов Пётр 11А");
    // The file writes the day first, 14.11.2026; the expected value is given year first.
    EXPECT_EQ(journal.records[0].date, (CalendarDate{2026, 11, 14}));
    EXPECT_EQ(journal.records[0].source, kArchiveB);
    EXPECT_EQ(journal.records[1].pieces.name, "Сидорова Аня 9Б");  // UTF-8 with its mark
    EXPECT_EQ(journal.records[1].line, 2);
    // A quote inside the name, written undoubled as the trainer once wrote it.
    EXPECT_EQ(journal.records[2].pieces.name, "Орлова \"Малышка\" 10В");
    EXPECT_EQ(journal.records[2].line, 2);
    EXPECT_EQ(journal.records[3].pieces.name, "Ким, Олег 7");
    EXPECT_EQ(journal.records[3].pieces.right, 19);
}

TEST(ClassJournal, KeepsEveryOtherLineApartWithItsPlace) {
    TempFolder folder;
    writeClassFolder(folder);
    const ClassJournal journal = readClassJournal(folder.path());
    ASSERT_EQ(journal.others.size(), 4u);
    EXPECT_EQ(journal.others[0].source, kArchiveA);
    EXPECT_EQ(journal.others[0].line, 1);
    EXPECT_EQ(journal.others[0].text, "\"\"");
    // The flag tells a bare pair of quotes from a hand edit; both land in the same list.
    EXPECT_TRUE(journal.others[0].emptyEntry);
    EXPECT_FALSE(journal.others[2].emptyEntry);
    EXPECT_EQ(journal.others[1].source, "Результаты.txt");
    EXPECT_EQ(journal.others[1].line, 1);
    EXPECT_EQ(journal.others[2].line, 3);
    EXPECT_EQ(journal.others[2].text, "исправлено учителем, см. тетрадь");
    EXPECT_EQ(journal.others[3].line, 4);  // more right than asked: no record
    EXPECT_TRUE(journal.others[3].text.starts_with("\"Кот :")) << journal.others[3].text;
}

TEST(ClassJournal, AQuoteLeftOpenLosesNoLaterRecord) {
    ClassJournal journal;
    readJournalText(
        "\"Открыто : вопросов\r\n"
        "\"Лиса : вопросов - 3(верно -3) - оценка 5  (03.12.2026  8:00:00)\"\r\n"
        "\"Ёж : вопросов - 3(верно -2) - оценка 3  (03.12.2026  8:00:00)\"",
        "Результаты.txt", journal);
    ASSERT_EQ(journal.records.size(), 2u);
    EXPECT_EQ(journal.records[0].pieces.name, "Лиса");
    EXPECT_EQ(journal.records[0].line, 2);
    EXPECT_EQ(journal.records[1].pieces.name, "Ёж");
    ASSERT_EQ(journal.others.size(), 1u);
    EXPECT_EQ(journal.others[0].text, "\"Открыто : вопросов");
}

TEST(ClassJournal, ReportsAnUnreadableArchiveAndReadsTheRest) {
    TempFolder folder;
    writeClassFolder(folder);
    // A folder under a valid archive name, dated between the two real archives, so reading has to
    // go on past the failure to reach the newer one.
    fs::create_directory(pathIn(
        folder.path(), kJournalArchiveFolderName + "/" + "Результаты до 01.12.2026 10-00-00.txt"));
    const ClassJournal journal = readClassJournal(folder.path());
    ASSERT_EQ(journal.failures.size(), 1u);
    EXPECT_EQ(journal.failures[0].source,
              kJournalArchiveFolderName + "/Результаты до 01.12.2026 10-00-00.txt");
    EXPECT_NE(journal.failures[0].message.find("на его месте находится папка"), std::string::npos)
        << journal.failures[0].message;
    // Two from the archives and two from the journal, the same as without the bad entry.
    EXPECT_EQ(journal.records.size(), 4u);
}

// A line past 4 KiB, a record with a very long name among them, is kept apart as its first
// 4 KiB (cut at a whole character) with its length; the records around it are read.
TEST(ClassJournal, ALinePastFourKibibytesIsKeptApartCut) {
    TempFolder folder;
    std::string longName;
    for (int i = 0; i < 3000; ++i) {
        longName += "Жё";  // two bytes each in UTF-8: 12 000 bytes
    }
    // Well formed apart from its length, so it is the size of the line that keeps it out of the
    // records.
    const std::string longRecord =
        "\"" + longName + " : вопросов - 3(верно -3) - оценка 5  (03.12.2026  8:00:00)\"";
    folder.write("Результаты.txt",
                 "\"Ким : вопросов - 3(верно -3) - оценка 5  (03.12.2026  8:00:00)\"\r\n" +
                     longRecord + "\r\nж" + std::string(100000, 'x') +
                     "\r\n\"Лис : вопросов - 2(верно -1) - оценка 3  (03.12.2026  9:00:00)\"\r\n");
    const ClassJournal journal = readClassJournal(folder.path());
    ASSERT_EQ(journal.records.size(), 2u);
    EXPECT_EQ(journal.records[1].pieces.name, "Лис");
    ASSERT_EQ(journal.others.size(), 2u);
    EXPECT_EQ(journal.others[0].line, 2);
    // The length is that of the whole line in bytes, without its line end, not that of the kept
    // piece.
    EXPECT_EQ(journal.others[0].length, longRecord.size());
    // One byte for the quote and 2047 × 2 for the letters make 4095; byte 4096 would be the first
    // half of the next letter, so it is dropped.
    EXPECT_EQ(journal.others[0].text, longRecord.substr(0, 4095));  // '"' and 2047 letters
    EXPECT_EQ(journal.others[1].line, 3);
    EXPECT_EQ(journal.others[1].length, 100002u);
    // Here the cut falls between characters: 2 bytes of "ж" and 4094 of "x" fill the 4096 exactly.
    EXPECT_EQ(journal.others[1].text, "ж" + std::string(4094, 'x'));
}

TEST(ClassJournal, AnArchiveFolderThatIsAFileIsReportedAndTheJournalRead) {
    TempFolder folder;
    folder.write("Результаты.txt", cp1251("\"Ким : вопросов - 3(верно -3) - оценка 5  "
                                          "(03.12.2026  8:00:00)\"\r\n"));
    // An ordinary file takes the name of the archive folder, so there is nothing to list. This
    // counts as one failure for the folder as a whole.
    folder.write(kJournalArchiveFolderName, "не папка");
    const ClassJournal journal = readClassJournal(folder.path());
    ASSERT_EQ(journal.failures.size(), 1u);
    EXPECT_EQ(journal.failures[0].message,
              "Не удаётся прочитать папку архива «Архив журнала»: это файл, а не папка; архивы "
              "не прочитаны.");
    EXPECT_EQ(journal.records.size(), 1u);
}

TEST(ClassJournal, AFolderWithoutJournalHasNoResultsAndAMissingFolderIsAnError) {
    TempFolder folder;
    const ClassJournal journal = readClassJournal(folder.path());
    EXPECT_TRUE(journal.sources.empty());
    EXPECT_TRUE(journal.records.empty());
    EXPECT_TRUE(journal.failures.empty());
    // A folder with no journal gives empty lists, while a path that does not exist throws, so a
    // mistyped path cannot pass for a class without results.
    EXPECT_THROW(readClassJournal(pathIn(folder.path(), "нет")), QuizError);
}

TEST(ClassJournal, AHundredThousandLineJournalIsReadWhole) {
    std::string text = "\"\"\r\n";
    for (int i = 0; i < 100000; ++i) {
        text += "\"Ученик " + std::to_string(i % 300) +
                " : вопросов - 10(верно -7) - оценка 4  (01.12.2026  9:05:07)\"\r\n";
    }
    text += "конец";
    ClassJournal journal;
    readJournalText(text, "Результаты.txt", journal);
    ASSERT_EQ(journal.records.size(), 100000u);
    EXPECT_EQ(journal.records.back().line, 100001);
    EXPECT_EQ(journal.records.back().pieces.name, "Ученик 99");
    ASSERT_EQ(journal.others.size(), 2u);
    EXPECT_EQ(journal.others[1].line, 100002);
    EXPECT_EQ(journal.others[1].text, "конец");
}

TEST(ClassJournal, ChangesNothingOnDisk) {
    TempFolder folder;
    writeClassFolder(folder);
    const std::string before = folder.read("Результаты.txt");
    // Taken after the folder is filled and before the read. The time would show a rewrite that
    // left the same bytes behind.
    const auto time = fs::last_write_time(pathIn(folder.path(), "Результаты.txt"));
    readClassJournal(folder.path());
    EXPECT_EQ(folder.read("Результаты.txt"), before);
    EXPECT_EQ(fs::last_write_time(pathIn(folder.path(), "Результаты.txt")), time);
    std::size_t files = 0;
    // The walk counts folders as well as files, so a leftover temporary or lock file would raise
    // the total.
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 4u);  // the journal, the archive folder and its two files
}

}  // namespace
}  // namespace quiz
