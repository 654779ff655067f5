// The answer log's writes: a graded test's lines after its journal entry, and the log's turn
// in a clearing. Both run while the journal's lock is held.
//
// Trainers on several computers share the folder, and a network share may answer a question
// about a file (does it exist, how long is it) from its cache, seconds old. So no write is
// decided by such an answer: the log is made with its header by an exclusive create, which
// the server decides, and a clearing puts a new log with its header in the old one's place at
// once, so that the name never goes missing for another computer's append.
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "answer_log_archive.h"
#include "journal_append.h"
#include "quiz/journal/answer_log.h"
#include "quiz/journal/journal.h"
#include "quiz/storage/file_lock.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void failLog(const fs::path& log, const std::string& reason) {
    throw QuizError(ErrorKind::AnswerLogNotWritable,
                    "Результат записан в журнал, но ответы теста не записаны в " +
                        inQuotes(textOf(log)) + ": " + reason + ".");
}

[[noreturn]] void failArchive(const std::string& reason) {
    throw QuizError(ErrorKind::JournalNotCleared, "Журнал результатов не очищен: " + reason + ".");
}

std::string newLogBytes() {
    return std::string(kUtf8Bom) + answerLogHeader();
}

// The first bytes of a file, at most limit of them; empty when it cannot be read.
std::string firstBytes(const fs::path& file, std::size_t limit) {
    std::string bytes(limit, '\0');
    File in = openFile(file, OpenMode::Read);
    const std::size_t got = in ? std::fread(bytes.data(), 1, limit, in.get()) : 0;
    bytes.resize(got);
    return bytes;
}

// Whether the last byte of the file ends no line: a teacher's edit may end so.
bool endsInsideALine(const fs::path& file) {
    File in = openFile(file, OpenMode::Read);
    if (!in || std::fseek(in.get(), -1, SEEK_END) != 0) {
        return false;
    }
    const int last = std::fgetc(in.get());
    return last != '\n' && last != '\r' && last != EOF;
}

void refuseOddFile(const fs::path& log) {
    std::error_code error;
    const fs::file_type type = fs::symlink_status(log, error).type();
    if (type == fs::file_type::symlink) {
        failLog(log, "на месте файла ссылка");
    }
    if (type != fs::file_type::not_found && type != fs::file_type::regular &&
        type != fs::file_type::none) {
        failLog(log, "это не обычный файл");
    }
}

// A folder that a teacher keeps closed but for the journal takes no log; an empty log made
// there, open for writing, turns logging on.
bool folderTakesNoNewFile(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The answers after the log's end; the journal's lock is held.
void appendAnswersHoldingLock(const fs::path& folder,
                              const std::vector<AnsweredQuestion>& answers) {
    if (answers.empty()) {
        return;
    }
    const fs::path log = pathIn(folder, kAnswerLogFileName);
    refuseOddFile(log);
    std::string lines;
    for (const AnsweredQuestion& answer : answers) {
        const std::string line = answerLogLine(answer);
        if (!isValidUtf8(line)) {
            failLog(log, "ответ на вопрос " + std::to_string(answer.place) +
                             " не является текстом UTF-8");
        }
        lines += line;
    }
    int error = writeNewFile(log, newLogBytes() + lines);
    if (error == EEXIST) {
        // Empty (made by a teacher to turn logging on): it gets the header first.
        const std::string start = firstBytes(log, 1);
        std::string bytes = start.empty()          ? newLogBytes() + lines
                            : endsInsideALine(log) ? "\r\n" + lines
                                                   : lines;
        error = appendDurably(log, bytes);
    } else if (folderTakesNoNewFile(error)) {
        error = 0;
    }
    if (error != 0) {
        failLog(log, reasonOf(error));
    }
}

std::unique_ptr<FileLock> takeJournalLock(const fs::path& folder, const LockTiming& timing) {
    const fs::path journal = pathIn(folder, kJournalFileName);
    std::string reason;
    auto lock = FileLock::take(journal, timing, reason);
    if (!lock) {
        throw QuizError(ErrorKind::JournalNotWritable, "Не удаётся записать журнал результатов " +
                                                           inQuotes(textOf(journal)) + ": " +
                                                           reason + ".");
    }
    return lock;
}

}  // namespace

void appendGradedTest(const fs::path& folder, const std::string& journalEntry,
                      const std::vector<AnsweredQuestion>& answers, const LockTiming& timing) {
    const auto lock = takeJournalLock(folder, timing);
    appendJournalEntryHoldingLock(pathIn(folder, kJournalFileName), journalEntry);
    appendAnswersHoldingLock(folder, answers);
}

void appendAnswerLog(const fs::path& folder, const std::vector<AnsweredQuestion>& answers,
                     const LockTiming& timing) {
    const auto lock = takeJournalLock(folder, timing);
    appendAnswersHoldingLock(folder, answers);
}

std::string answerLogArchiveFileName(const std::tm& localTime, int copy) {
    std::string name = journalArchiveFileName(localTime, copy);
    const std::string journalWord = "Результаты";
    name.replace(0, journalWord.size(), "Ответы");
    name.replace(name.size() - 4, 4, ".csv");
    return name;
}

namespace {

// The archive's name for the log: «Ответы до … .csv», with a copy number where taken.
fs::path freeArchiveTarget(const fs::path& archive, const std::tm& time) {
    std::error_code error;
    fs::path target;
    for (int copy = 1; target.empty() || fs::exists(fs::symlink_status(target, error)); ++copy) {
        target = pathIn(archive, answerLogArchiveFileName(time, copy));
    }
    return target;
}

// Only the lock's owner makes the new log's temporary files, so one left by a trainer that died
// in a clearing is removed by the next.
constexpr std::string_view kTemporaryPrefix = ".answers.";

void removeLeftTemporaries(const fs::path& folder) {
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = textOf(item.path().filename());
        if (name.starts_with(kTemporaryPrefix) && name.ends_with(".tmp")) {
            removeFile(item.path());
        }
    }
}

// A folder that takes no new file: the answers are copied to the archive and the log is
// emptied in place. Returns 0 or the system's error.
int copyThenEmpty(const fs::path& log, const fs::path& target, const std::string& fresh) {
    std::string bytes;
    int code = readRegularFile(log, bytes, kAnswerLogReadCap);
    code = code != 0 ? code : writeNewFile(target, bytes);
    return code != 0 ? code : rewriteInPlace(log, fresh);
}

// The old log gets its archive name and the new one, written beside it, takes its place at
// once. Returns 0 or the system's error, with the old log back in its place.
int swapInNewLog(const fs::path& log, const fs::path& target, const fs::path& temporary) {
    int code = makeHardLink(log, target);
    const bool linked = code == 0;
    if (!linked) {
        code = renameOver(log, target);  // a file system without hard links
    }
    if (code == 0) {
        code = renameOver(temporary, log);
        if (code != 0 && !linked) {
            renameOver(target, log);
        } else if (code != 0) {
            removeFile(target);
        }
    }
    if (code != 0) {
        removeFile(temporary);
    }
    return code;
}

}  // namespace

void archiveAnswerLog(const fs::path& folder, const std::tm& clearedAt) {
    const fs::path log = pathIn(folder, kAnswerLogFileName);
    std::error_code error;
    const fs::file_type type = fs::symlink_status(log, error).type();
    if (type == fs::file_type::not_found) {
        return;
    }
    if (type != fs::file_type::regular) {
        failArchive("журнал ответов " + inQuotes(textOf(log)) + " не обычный файл");
    }
    const std::string fresh = newLogBytes();
    if (firstBytes(log, fresh.size() + 1).size() <= fresh.size()) {
        return;  // no answer in it yet
    }
    const fs::path archive = pathIn(folder, kJournalArchiveFolderName);
    if (const int made = makeFolder(archive); made != 0 && made != EEXIST) {
        failArchive("не удаётся создать папку " + inQuotes(textOf(archive)) +
                    " для архива: " + reasonOf(made));
    }
    const fs::path target = freeArchiveTarget(archive, clearedAt);
    removeLeftTemporaries(folder);
    const fs::path temporary =
        pathIn(folder, std::string(kTemporaryPrefix) + uniqueWord() + ".tmp");
    int code = writeNewFile(temporary, fresh);
    const bool inPlace = folderTakesNoNewFile(code);
    if (inPlace) {
        code = copyThenEmpty(log, target, fresh);
    } else if (code == 0) {
        code = swapInNewLog(log, target, temporary);
    }
    if (code != 0) {
        failArchive("не удаётся перенести журнал ответов " + inQuotes(textOf(log)) + " в архив: " +
                    (code == ENOTDIR ? "на месте папки архива находится файл" : reasonOf(code)));
    }
    if (!inPlace) {
        flushFolder(folder);
    }
    flushFolder(archive);
}

}  // namespace quiz
