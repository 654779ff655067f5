// The answer log's writes: a graded test's lines after its journal entry, and the log's move to
// the archive in a clearing. Both run while the journal's lock is held.
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "answer_log_archive.h"
#include "file_lock.h"
#include "file_system.h"
#include "journal_append.h"
#include "quiz/answer_log.h"
#include "quiz/error.h"
#include "quiz/file_path.h"
#include "quiz/journal.h"
#include "quiz/text_codec.h"
#include "quiz/text_file.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void failLog(const fs::path& log, const std::string& reason) {
    // The wording holds only after the journal entry is written, so call this no earlier than
    // that.
    throw QuizError(ErrorKind::AnswerLogNotWritable,
                    "Результат записан в журнал, но ответы теста не записаны в " +
                        inQuotes(textOf(log)) + ": " + reason + ".");
}

[[noreturn]] void failArchive(const std::string& reason) {
    throw QuizError(ErrorKind::JournalNotCleared, "Журнал результатов не очищен: " + reason + ".");
}

// Whether the last byte of a regular file ends no line; a hand-edited log may end so.
bool endsInsideALine(const fs::path& file, std::uintmax_t size) {
    if (size == 0) {
        return false;
    }
    File in = openFile(file, OpenMode::Read);
    // Stepping back one byte from the end needs a file that is not empty, hence the size check
    // above.
    if (!in || std::fseek(in.get(), -1, SEEK_END) != 0) {
        return false;
    }
    const int last = std::fgetc(in.get());
    return last != '\n' && last != '\r' && last != EOF;
}

// The bytes to append to the log as it is on the disk now.
std::string logBytes(const fs::path& log, const std::vector<AnsweredQuestion>& answers) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link is refused rather than followed. A status
    // that cannot be read is not regular either and is refused below.
    const fs::file_status status = fs::symlink_status(log, error);
    std::uintmax_t size = 0;
    if (status.type() == fs::file_type::symlink) {
        failLog(log, "на месте файла ссылка");
    }
    if (status.type() != fs::file_type::not_found) {
        if (status.type() != fs::file_type::regular) {
            failLog(log, "это не обычный файл");
        }
        // On failure file_size returns the largest value, so the file is not taken for empty and
        // gets no second header.
        size = fs::file_size(log, error);
    }
    std::string bytes;
    if (size == 0) {
        bytes += kUtf8Bom;
        bytes += answerLogHeader();
    } else if (endsInsideALine(log, size)) {
        // Without this break the first new answer would run on from the unfinished last line.
        bytes += "\r\n";
    }
    for (const AnsweredQuestion& answer : answers) {
        const std::string line = answerLogLine(answer);
        // All lines are checked before anything is written, so one bad line keeps the whole test
        // out of the log instead of leaving half of it.
        if (!isValidUtf8(line)) {
            failLog(log, "ответ на вопрос " + std::to_string(answer.place) +
                             " не является текстом UTF-8");
        }
        bytes += line;
    }
    return bytes;
}

bool holdsAnswers(const fs::path& log, std::uintmax_t size) {
    // A log longer than its byte order mark and header counts as having answers without being
    // read. A shorter one is parsed, because a log without the header may still hold some; if it
    // cannot be read, it counts as empty.
    if (size > kUtf8Bom.size() + answerLogHeader().size()) {
        return true;
    }
    std::string bytes;
    return readRegularFile(log, bytes) == 0 && !parseAnswerLog(bytes).answers.empty();
}

}  // namespace

void appendGradedTest(const fs::path& folder, const std::string& journalEntry,
                      const std::vector<AnsweredQuestion>& answers, const LockTiming& timing) {
    const fs::path journal = pathIn(folder, kJournalFileName);
    std::string reason;
    // Held until the function returns, so the journal entry and its log lines are written under
    // one lock.
    const auto lock = FileLock::take(journal, timing, reason);
    if (!lock) {
        throw QuizError(ErrorKind::JournalNotWritable, "Не удаётся записать журнал результатов " +
                                                           inQuotes(textOf(journal)) + ": " +
                                                           reason + ".");
    }
    // The journal goes first: if the log then fails, the result itself is already recorded.
    appendJournalEntryHoldingLock(journal, journalEntry);
    if (answers.empty()) {
        return;
    }
    const fs::path log = pathIn(folder, kAnswerLogFileName);
    std::error_code ignored;
    // Noted before the append, which may create the file.
    const bool existed = fs::exists(fs::symlink_status(log, ignored));
    const int error = appendDurably(log, logBytes(log, answers));
    // A folder that a teacher keeps closed but for the journal takes no log; an empty log
    // made there, open for writing, turns logging on.
    if (error != 0 && !(!existed && (error == EACCES || error == EPERM || error == EROFS))) {
        failLog(log, reasonOf(error));
    }
}

std::string answerLogArchiveFileName(const std::tm& localTime, int copy) {
    std::string name = journalArchiveFileName(localTime, copy);
    const std::string journalWord = "Результаты";
    // Relies on journalArchiveFileName starting with this word and ending in a four-character
    // extension. size() counts bytes, which is what replace needs for Cyrillic text in UTF-8.
    name.replace(0, journalWord.size(), "Ответы");
    name.replace(name.size() - 4, 4, ".csv");
    return name;
}

// Moves the log into the archive folder under a free name. With no log, or one without answers, it
// leaves everything in place and returns quietly; failures throw, so the caller can stop before
// clearing the journal.
void archiveAnswerLog(const fs::path& folder) {
    const fs::path log = pathIn(folder, kAnswerLogFileName);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(log, error);
    if (status.type() == fs::file_type::not_found) {
        return;
    }
    if (status.type() != fs::file_type::regular) {
        failArchive("журнал ответов " + inQuotes(textOf(log)) + " не обычный файл");
    }
    if (!holdsAnswers(log, fs::file_size(log, error))) {
        return;
    }
    const fs::path archive = pathIn(folder, kJournalArchiveFolderName);
    const int made = makeFolder(archive);
    // An existing archive folder is the normal case from the second clearing on. A plain file
    // under that name also gives EEXIST and is only noticed by the rename below, as ENOTDIR.
    if (made != 0 && made != EEXIST) {
        failArchive("не удаётся создать папку " + inQuotes(textOf(archive)) +
                    " для архива: " + reasonOf(made));
    }
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    const std::tm time = local ? *local : std::tm{};
    fs::path target;
    // The empty target forces a first pass with copy 1; while the name is taken, copy 2, 3 and so
    // on are tried, so an earlier archive is not replaced.
    for (int copy = 1; target.empty() || fs::exists(fs::symlink_status(target, error)); ++copy) {
        target = pathIn(archive, answerLogArchiveFileName(time, copy));
    }
    const int moved = renameOver(log, target);
    if (moved != 0) {
        failArchive("не удаётся перенести журнал ответов " + inQuotes(textOf(log)) + " в архив: " +
                    (moved == ENOTDIR ? "на месте папки архива находится файл" : reasonOf(moved)));
    }
    // The move changes two folders, one losing the entry and the other gaining it, so both are
    // flushed.
    flushFolder(folder);
    flushFolder(archive);
}

}  // namespace quiz
