// Which files of a set folder the class results read, and how often: each file once, whatever
// links lead to it; copies and notes in the archive folder counted for nothing; UTF-16 read and
// appended to; a file that is no journal named, not listed line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quiz/class_results/class_journal.h"
#include "quiz/journal/journal.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "quiz/text/utf16_text.h"
#include "temp_folder.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using testolet::testing::TempFolder;

// One whole journal line in UTF-8, with its quotes and line end. Only the name and day vary, so
// two calls with the same arguments give the same test, which is how the tests below make repeats.
std::string entry(const std::string& name, int day) {
    return "\"" + name + " : вопросов - 4(верно -3) - оценка 4  (" + twoDigits(day) +
           ".12.2026  9:05:07)\"\r\n";
}

std::string cp1251(const std::string& utf8) {
    return encodeWindows1251(utf8).bytes;
}

// Both names follow the pattern «Результаты до», date and time. The tests below use the same
// pattern for extra files that should pass for archives.
const std::string kArchive = kJournalArchiveFolderName + "/Результаты до 10.12.2026 10-00-00.txt";
const std::string kLater = kJournalArchiveFolderName + "/Результаты до 15.12.2026 10-00-00.txt";

// Two archives and the journal, six tests in all.
void writeYear(const TempFolder& folder) {
    fs::create_directory(pathIn(folder.path(), kJournalArchiveFolderName));
    folder.write(kArchive, cp1251(entry("Ким Олег", 1) + entry("Ли Ян", 2)));
    folder.write(kLater, cp1251(entry("Ким Олег", 11) + entry("Ли Ян", 12)));
    // The leading pair of quotes is an empty entry: it adds no test, but it does land among the
    // other lines of the journal, so a test that counts those must allow for it.
    folder.write(kJournalFileName, cp1251("\"\"\r\n" + entry("Ким Олег", 16) + entry("Ли Ян", 17)));
}

// Counts the failures whose source is exactly this one and whose message contains the words.
// Returning a count rather than a yes or no lets a test demand that a file is named once and not
// twice.
std::size_t failuresNaming(const ClassJournal& journal, const std::string& source,
                           const std::string& words) {
    std::size_t found = 0;
    for (const SourceFailure& failure : journal.failures) {
        found += failure.source == source && failure.message.find(words) != std::string::npos;
    }
    return found;
}

// Only lines set aside as repeats count here; the empty entry of the journal is also among the
// others, but with another reason.
std::size_t repeats(const ClassJournal& journal) {
    std::size_t found = 0;
    for (const OtherLine& other : journal.others) {
        found += other.reason.starts_with("повтор");
    }
    return found;
}

TEST(JournalFiles, CopiesAndNotesInTheArchiveFolderAddNoTest) {
    TempFolder folder;
    writeYear(folder);
    const std::string copy = kJournalArchiveFolderName + "/Результаты до 10.12.2026 - копия.txt";
    const std::string notes = kJournalArchiveFolderName + "/заметки.txt";
    folder.write(copy, folder.read(kArchive));
    // The notes hold a repeated test and one found nowhere else, so reading them would change both
    // the records and the repeats expected below.
    folder.write(notes, cp1251("Проверить Кима\r\n" + entry("Ким Олег", 1) + entry("Ян", 3)));
    // Explorer's copy of the journal, made in UTF-8 by an editor, with the copy of a test.
    const std::string journalCopy = kJournalArchiveFolderName + "/Результаты.txt";
    // The same test stands in the journal in Windows-1251, so the two match only when compared as
    // decoded text, not as bytes.
    folder.write(journalCopy, entry("Ли Ян", 17));
    // An archive that repeats a test of another one, as two clearings killed halfway leave.
    folder.write(kJournalArchiveFolderName + "/Результаты до 16.12.2026 10-00-00.txt",
                 cp1251(entry("Ким Олег", 11) + entry("Ким Олег", 13)));

    const ClassJournal journal = readClassJournal(folder.path());
    // The six tests of writeYear and the one of 13 December; the test of «Ян» in the notes stays
    // out.
    EXPECT_EQ(journal.records.size(), 7u);
    EXPECT_EQ(repeats(journal), 4u);  // 2 of the copy, 1 of the journal's copy, 1 of the archive
    EXPECT_EQ(failuresNaming(journal, copy, "копия: все 2 записей"), 1u);
    EXPECT_EQ(failuresNaming(journal, journalCopy, "копия: все 1 записей"), 1u);
    EXPECT_EQ(failuresNaming(journal, notes, "не архив журнала"), 1u);
    // The archive of 16 December is not among them: it repeats one test but adds another, so it is
    // no mere copy.
    EXPECT_EQ(journal.failures.size(), 3u);
    for (const OtherLine& other : journal.others) {
        if (other.source == notes) {
            ADD_FAILURE() << "a line of the notes is listed: " << other.text;
        }
    }
}

// A hard link is all that Windows lets a pupil make; symbolic links are tested below.
TEST(JournalFiles, AJournalHardLinkedIntoTheArchiveIsReadOnce) {
    TempFolder folder;
    writeYear(folder);
    fs::create_hard_link(pathIn(folder.path(), kJournalFileName),
                         pathIn(folder.path(), kJournalArchiveFolderName +
                                                   "/Результаты до 21.12.2026 10-00-00.txt"));
    const ClassJournal journal = readClassJournal(folder.path());
    EXPECT_EQ(journal.records.size(), 6u);
    // No repeats means the second name was recognised as the same file before its lines were
    // taken. Reading it and dropping the lines as duplicates would give six records too, but two
    // repeats.
    EXPECT_EQ(repeats(journal), 0u);
    EXPECT_EQ(journal.sources.size(), 3u);
    EXPECT_TRUE(journal.failures.empty());
}

TEST(JournalFiles, EachFileIsReadOnceWhateverLinksLeadToIt) {
    TempFolder folder;
    writeYear(folder);
    const fs::path archive = pathIn(folder.path(), kJournalArchiveFolderName);
    fs::create_symlink(pathIn(folder.path(), kArchive),
                       pathIn(archive, "Результаты до 20.12.2026 10-00-00.txt"));
    fs::create_hard_link(pathIn(folder.path(), kJournalFileName),
                         pathIn(archive, "Результаты до 21.12.2026 10-00-00.txt"));
    // A relative target is looked up from the folder of the link, so this one leads nowhere and
    // the next one leads to itself.
    fs::create_symlink("нет такого.txt", pathIn(archive, "Результаты до 22.12.2026 10-00-00.txt"));
    fs::create_symlink("Результаты до 23.12.2026 10-00-00.txt",
                       pathIn(archive, "Результаты до 23.12.2026 10-00-00.txt"));

    const ClassJournal journal = readClassJournal(folder.path());
    EXPECT_EQ(journal.records.size(), 6u);
    EXPECT_EQ(repeats(journal), 0u);
    EXPECT_EQ(journal.sources.size(), 3u);
    EXPECT_EQ(failuresNaming(journal,
                             kJournalArchiveFolderName + "/Результаты до 22.12.2026 10-00-00.txt",
                             "ссылка на «нет такого.txt», которого нет"),
              1u);
    EXPECT_EQ(failuresNaming(journal,
                             kJournalArchiveFolderName + "/Результаты до 23.12.2026 10-00-00.txt",
                             "по кругу"),
              1u);
    // Only the two links that cannot be followed are reported; the links to files already read are
    // passed over in silence.
    EXPECT_EQ(journal.failures.size(), 2u);
}

TEST(JournalFiles, AnArchiveFolderLinkedToTheSetFolderReadsTheJournalOnce) {
    TempFolder folder;
    folder.write(kJournalFileName, cp1251(entry("Ким Олег", 16) + entry("Ли Ян", 17)));
    folder.write("Коды.txt", cp1251("Механика\r\n1.png,2\r\n"));
    // The target is the folder that holds the link, so the archive folder lists the set folder's
    // own files: the journal turns up a second time, and the question file looks like a stray file
    // in the archive.
    fs::create_directory_symlink(".", pathIn(folder.path(), kJournalArchiveFolderName));
    const ClassJournal journal = readClassJournal(folder.path());
    EXPECT_EQ(journal.records.size(), 2u);
    EXPECT_EQ(journal.sources, std::vector<std::string>{kJournalFileName});
    EXPECT_EQ(failuresNaming(journal, kJournalArchiveFolderName + "/Коды.txt", "не архив"), 1u);

    // Removing a symbolic link leaves its target alone, so the journal is still there for the
    // second reading, where the archive folder is a link to itself.
    fs::remove(pathIn(folder.path(), kJournalArchiveFolderName));
    fs::create_directory_symlink(kJournalArchiveFolderName,
                                 pathIn(folder.path(), kJournalArchiveFolderName));
    const ClassJournal looped = readClassJournal(folder.path());
    EXPECT_EQ(looped.records.size(), 2u);
    EXPECT_EQ(failuresNaming(looped, kJournalArchiveFolderName, "по кругу"), 1u);
}

// Notepad's «Юникод» and «Юникод big endian»: read whole, and the trainer's next entries are
// written in the same encoding, whether the last line was ended or not.
TEST(JournalFiles, AUtf16JournalIsReadAndAppendedToInUtf16) {
    for (const Utf16Order order : {Utf16Order::LittleEndian, Utf16Order::BigEndian}) {
        for (const bool ended : {true, false}) {
            TempFolder folder;
            const std::string bom =
                order == Utf16Order::LittleEndian ? "\xFF\xFE" : std::string("\xFE\xFF");
            std::string text = entry("Ёлкина Юля", 1) + entry("Ли Ян", 2);
            if (!ended) {
                // Drops the final CR and LF while the text is still UTF-8, where each is one byte;
                // after encoding they would take four.
                text.resize(text.size() - 2);
            }
            const fs::path path = folder.write(kJournalFileName, bom + encodeUtf16(text, order));
            // Passes the entry without its opening quote and without the closing quote, CR and LF:
            // one character in front and three behind, hence size minus 4. The comparison below
            // expects all of them back in the file.
            appendJournalEntry(path,
                               entry("Ким Олег", 3).substr(1, entry("Ким Олег", 3).size() - 4));

            const std::string bytes = folder.read(kJournalFileName);
            // The expected text is the same whether the last line was ended or not, so the append
            // must supply a missing line end and must not add a blank line when there is one.
            // Bytes appended in another encoding would not decode to this text.
            EXPECT_EQ(decodeUtf16(bytes),
                      entry("Ёлкина Юля", 1) + entry("Ли Ян", 2) + entry("Ким Олег", 3));
            const ClassJournal journal = readClassJournal(folder.path());
            ASSERT_EQ(journal.records.size(), 3u);
            EXPECT_EQ(journal.records[0].pieces.name, "Ёлкина Юля");
            EXPECT_EQ(journal.records[2].date, (CalendarDate{2026, 12, 3}));
            EXPECT_TRUE(journal.others.empty());
        }
    }
}

TEST(JournalFiles, AFileThatIsNoJournalIsNamedNotListed) {
    TempFolder folder;
    writeYear(folder);
    std::string log;
    for (int line = 0; line < 38000; ++line) {
        log += "строка отчёта " + std::to_string(line) + "\r\n";
    }
    folder.write(kLater, cp1251(log));
    // The explicit length of 10 keeps the zero bytes; a plain literal would stop at the first of
    // them. The valid entry after them must not be counted either.
    folder.write(kArchive, std::string("PK\x03\x04\x14\0\0\0\x08\0", 10) + entry("Ким", 1));
    const ClassJournal journal = readClassJournal(folder.path());
    EXPECT_EQ(failuresNaming(journal, kLater, "не журнал — в нём 38000 строк"), 1u);
    EXPECT_EQ(failuresNaming(journal, kArchive, "нулевые байты"), 1u);
    // Both tests come from the journal, since each archive was overwritten and refused as a whole.
    EXPECT_EQ(journal.records.size(), 2u);
    EXPECT_EQ(journal.others.size(), 1u);  // the journal's empty entry
}

}  // namespace
}  // namespace quiz
