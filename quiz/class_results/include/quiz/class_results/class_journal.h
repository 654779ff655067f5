#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "quiz/journal/journal.h"
#include "quiz/session/grading.h"
#include "quiz/text/calendar_date.h"

namespace quiz {

// The archive folder's name and its files' names: kJournalArchiveFolderName and
// journalArchiveFileName() in quiz/journal/journal.h, beside the clearing that writes them.

// One graded test read back from a journal or an archive.
struct TestRecord {
    RecordPieces pieces;
    std::optional<CalendarDate> date;  // always set once read: a record has a real date
    std::optional<int> seconds;        // and a real time of day
    std::string source;                // the file, as shown to the teacher
    int line = 0;                      // where the entry begins in it
};

// An entry that is not the record of a graded test: an empty entry of a cleared journal, a
// hand edit, a line whose counts, date or time cannot be, a record with text after it.
struct OtherLine {
    std::string source;
    int line = 0;
    std::string text;         // the line as it stands in the file, cut past kMaxJournalLineBytes
    bool emptyEntry = false;  // «""», the entry a clearing of the journal leaves
    std::string reason;  // why it is no record, in Russian: «дата «31.02.2026» невозможна»
    std::size_t length = 0;  // a line that was cut: its whole length in bytes; else 0
};

// A journal or an archive that could not be read, with a Russian sentence saying why.
struct SourceFailure {
    std::string source;
    std::string message;
};

struct ClassJournal {
    std::vector<std::string> sources;  // the files read, oldest first
    std::vector<TestRecord> records;   // in the order of the files and their lines
    std::vector<OtherLine> others;
    std::vector<SourceFailure> failures;
};

// How far a reading has come: bytes of the files read so far, of all of them. Called now and
// then on the reading's thread, done never going back, last with done == total.
using ReadingProgress = std::function<void(std::uintmax_t done, std::uintmax_t total)>;

// Reads the journal «Результаты.txt» of folder and every archive in its «Архив журнала» (each
// Windows-1251 or UTF-8), archives first in the order of their names' dates. A missing journal
// or archive folder is no failure; a folder that does not exist throws QuizError FileNotFound.
// Only reads.
ClassJournal readClassJournal(const std::filesystem::path& folder,
                              const ReadingProgress& progress = {});

// Reads the entries of one text (UTF-8) as from a file named source, adding to journal.
void readJournalText(const std::string& text, const std::string& source, ClassJournal& journal);

// Whether the pieces can be those of a graded test: at least one question, no more right than
// asked, a grade from 2 to 5 or none.
bool isPlausibleRecord(const RecordPieces& pieces);

}  // namespace quiz
