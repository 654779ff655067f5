#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "quiz/storage/lock_timing.h"
#include "quiz/storage/set_names.h"

namespace quiz {

// The results journal: one quoted entry per line, CR LF. A double quote inside an entry is
// written doubled. The journal's encoding is kept: Windows-1251, or UTF-8 when a teacher has
// turned it into UTF-8 (valid UTF-8, with letters beyond ASCII; a long journal is judged by
// its first and last 64 KiB, so that an append reads only those, however long the journal is),
// or UTF-16 when it begins with a UTF-16 byte-order mark.
//
// Appends and clearings of trainers sharing one folder, on one computer or several, take turns
// through a lock file beside the journal («Результаты.txt.lock»). An append writes the whole
// entry at the end and flushes it to the disk before returning. Failures throw QuizError
// JournalNotWritable naming the file and the reason; nothing already in the journal is lost.
void appendJournalEntry(const std::filesystem::path& path, const std::string& entry,
                        const LockTiming& timing = {});

// Empties the journal to the one empty entry `""` CR LF. What it held is first kept in a new
// file of the archive folder beside it, in the journal's own bytes; then the emptied journal
// replaces the old one at once (written beside it, flushed, renamed over it). A failure throws
// QuizError JournalNotCleared ("Журнал результатов не очищен: …") and leaves the journal as it
// was.
void clearJournalFile(const std::filesystem::path& path, const LockTiming& timing = {});

// The fields of the journal as texts; a journal that does not exist yet gives none. An entry
// longer than kMaxJournalLineBytes comes cut, marked as cut (shownJournalEntry); a journal
// longer than kMaxJournalBytes or not a regular file throws QuizError FileUnreadable.
std::vector<std::string> readJournalFile(const std::filesystem::path& path);

// An entry as it is shown: one past kMaxJournalLineBytes is cut at a whole character and ends
// with a note of its length.
std::string shownJournalEntry(std::string entry);

// The archive file of a clearing at localTime: «Результаты до 20.12.2026 09-05-07.txt». Two
// clearings in one second: the second file is «Результаты до 20.12.2026 09-05-07 (2).txt».
std::string journalArchiveFileName(const std::tm& localTime, int copy = 1);
// The time of the clearing that made an archive file, or nothing for a name not of that form.
std::optional<std::tm> journalArchiveTime(const std::string& fileName);

}  // namespace quiz
