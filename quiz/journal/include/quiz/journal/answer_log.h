#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/storage/lock_timing.h"

namespace quiz {

// The answer log of a set folder: every question of every graded test, one line each, beside
// the results journal. A spreadsheet file as Calc and Excel open it in a Russian setting:
// UTF-8 with a byte-order mark, fields separated by «;», lines ended by CR LF, a header line
// first. A text field holding «;», a quote or a line end is quoted, its quotes doubled; one
// beginning with = + - @ gets a leading apostrophe so that no spreadsheet runs it.
inline const std::string kAnswerLogFileName = "Ответы.csv";

// One asked question of a graded test.
struct AnsweredQuestion {
    std::string date;         // as in the test's journal entry
    std::string time;         // as in the test's journal entry
    std::string pupil;        // the name as typed
    std::string title;        // the set's title
    int place = 0;            // 1 for the test's first question
    std::string picture;      // the picture's file name, as in the question file
    std::string pictureHash;  // pictureContentHash of the picture; empty when it was not read
    int right = 0;            // 1 to 4
    int chosen = 0;           // 1 to 4
    bool revealed = false;    // «Верный ответ» was pressed after answering
    double seconds = 0;       // from the picture shown to the answer chosen

    bool isRight() const { return right == chosen; }
    friend bool operator==(const AnsweredQuestion&, const AnsweredQuestion&) = default;
};

// The header line, CR LF ended, without the byte-order mark.
std::string answerLogHeader();
// One line of the log, CR LF ended. Seconds are written to a tenth, with a decimal comma.
std::string answerLogLine(const AnsweredQuestion& answer);

// A line of the log that could not be read, with why.
struct SkippedLogLine {
    std::size_t line = 0;  // counted from 1, the header included
    std::string text;      // the line, shortened; valid UTF-8
    std::string reason;    // a Russian reason

    friend bool operator==(const SkippedLogLine&, const SkippedLogLine&) = default;
};

struct AnswerLog {
    std::vector<AnsweredQuestion> answers;
    std::vector<SkippedLogLine> skipped;
};

// Reads a log as far as it can: every line that is a whole answer is kept, every other one is
// listed apart with its number and reason. Header lines and blank lines are passed over.
AnswerLog parseAnswerLog(std::string_view bytes);

// The largest log read; a school year of a big school needs about a third of it.
inline constexpr std::uintmax_t kAnswerLogReadCap = 512ull * 1024 * 1024;

// The log of a file; a missing file gives an empty log. Throws QuizError FileUnreadable with a
// Russian message for a file that is not a regular file, past kAnswerLogReadCap, or unreadable.
AnswerLog readAnswerLogFile(const std::filesystem::path& path);

// The archived logs of a set folder, «Архив журнала/Ответы до … .csv», oldest first; none that
// leads out of the folder through a link (of the archive folder or of the file).
std::vector<std::filesystem::path> archivedAnswerLogs(const std::filesystem::path& folder);

// The hash that tells one version of a picture from another: 16 hexadecimal digits of the
// 64-bit FNV-1a hash of its bytes.
std::string contentHash(std::string_view bytes);
// The hash of a picture file; empty when it is missing, not a regular file (a link out of
// its folder included) or larger than 64 MiB.
std::string pictureContentHash(const std::filesystem::path& file);

// Writes a graded test under the journal's lock: its entry to the journal of folder, then its
// answers to the answer log (with the header when the log is new). Each file gets its lines
// whole and flushed, or none of them. A journal that cannot be written throws QuizError
// JournalNotWritable, and the log is not touched; a log that cannot be written after the
// entry was throws AnswerLogNotWritable.
void appendGradedTest(const std::filesystem::path& folder, const std::string& journalEntry,
                      const std::vector<AnsweredQuestion>& answers, const LockTiming& timing = {});
// The answers alone, under the journal's lock: those of a test whose journal entry is written
// already. Throws as appendGradedTest does.
void appendAnswerLog(const std::filesystem::path& folder,
                     const std::vector<AnsweredQuestion>& answers, const LockTiming& timing = {});

// The archive file the log goes to in a clearing at localTime, named as the journal's:
// «Ответы до 20.12.2026 09-05-07.csv», «Ответы до 20.12.2026 09-05-07 (2).csv».
std::string answerLogArchiveFileName(const std::tm& localTime, int copy = 1);

}  // namespace quiz
