#include "quiz/journal.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "file_lock.h"
#include "file_system.h"
#include "quiz/calendar_date.h"
#include "quiz/error.h"
#include "quiz/field_reader.h"
#include "quiz/file_path.h"
#include "quiz/text_codec.h"
#include "quiz/text_file.h"
#include "quiz/utf16_text.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

const std::string kEmptyEntry = "\"\"\r\n";

[[noreturn]] void failWrite(const fs::path& path, const std::string& reason) {
    throw QuizError(
        ErrorKind::JournalNotWritable,
        "Не удаётся записать журнал результатов " + inQuotes(textOf(path)) + ": " + reason + ".");
}

[[noreturn]] void failClear(const std::string& reason) {
    throw QuizError(ErrorKind::JournalNotCleared, "Журнал результатов не очищен: " + reason + ".");
}

bool isUtf8Journal(const std::string& bytes) {
    const TextEncoding encoding = detectEncoding(bytes);
    return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8WithBom;
}

std::string entryBytes(const fs::path& path, const std::string& entry, bool utf8) {
    std::string text;
    text.reserve(entry.size() + 4);
    for (const char c : entry) {
        text += c;
        if (c == '"') {
            text += '"';  // read back as one quote
        }
    }
    if (utf8) {
        if (!isValidUtf8(text)) {
            failWrite(path, "запись не является текстом UTF-8");
        }
        return "\"" + text + "\"\r\n";
    }
    const Windows1251Result encoded = encodeWindows1251(text);
    if (!encoded.ok()) {
        failWrite(path, "знак " + inQuotes(utf8Of(*encoded.unencodable)) +
                            " нельзя записать в кодировке Windows-1251");
    }
    return "\"" + encoded.bytes + "\"\r\n";
}

// Whether the last byte of the journal ends no line.
bool lastLineIsOpen(const std::string& bytes) {
    return !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
}

std::string quotedName(const fs::path& path) {
    return inQuotes(textOf(path.filename()));
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return local ? *local : std::tm{};
}

bool isLeftTemporary(const fs::path& file, const std::string& prefix) {
    const std::string name = textOf(file.filename());
    return name.starts_with(prefix) && name.ends_with(".tmp");
}

// Only the lock's owner writes temporary files, so one left by a trainer that died in the
// middle of a clearing is removed by the next one; with the journal given, so is a dead
// owner's lock that a trainer moved aside and died before removing.
void removeLeftTemporaries(const fs::path& folder, const std::string& prefix,
                           const fs::path& journal = {}) {
    std::error_code ignored;
    for (const auto& item : fs::directory_iterator(folder.empty() ? "." : folder, ignored)) {
        if (isLeftTemporary(item.path(), prefix) ||
            (!journal.empty() && FileLock::isLeftByBreaker(item.path(), journal))) {
            fs::remove(item.path(), ignored);
        }
    }
}

// A journal that is not a plain file (a device) is written in place, as it always was.
void writeEmptyInPlace(const fs::path& journal) {
    const int error = rewriteInPlace(journal, kEmptyEntry);
    if (error != 0) {
        failClear("не удаётся записать " + quotedName(journal) + ": " + reasonOf(error));
    }
}

fs::path archiveFolderOf(const fs::path& journal) {
    return pathIn(journal.parent_path(), kJournalArchiveFolderName);
}

void makeArchiveFolder(const fs::path& folder) {
    const int error = makeFolder(folder);
    if (error != 0 && error != EEXIST) {
        failClear("не удаётся создать папку " + inQuotes(textOf(folder)) +
                  " для архива: " + reasonOf(error));
    }
    // Windows tells a file in the folder's place only as a missing path, later, when the
    // journal is linked into it, where it would pass for a journal not yet made.
    const FileState state = fileState(folder);
    if (state.exists && !state.folder) {
        failClear("не удаётся записать архив в папку " + inQuotes(textOf(folder)) +
                  ": на месте папки находится файл");
    }
}

// The first free name for an archive made now. Only the lock's owner makes archives.
fs::path newArchiveFile(const fs::path& folder) {
    const std::tm now = localNow();
    fs::path file;
    std::error_code ignored;
    for (int copy = 1; file.empty() || fs::exists(fs::symlink_status(file, ignored)); ++copy) {
        file = pathIn(folder, journalArchiveFileName(now, copy));
    }
    return file;
}

std::string archiveFailure(const fs::path& folder, int error) {
    return "не удаётся записать архив в папку " + inQuotes(textOf(folder)) + ": " +
           (error == ENOTDIR ? "на месте папки находится файл" : reasonOf(error));
}

// Keeps bytes read from the journal in a new archive file, written whole under a temporary
// name first, so that an archive never holds part of an entry.
void archiveCopy(const fs::path& journal, const std::string& bytes) {
    const fs::path folder = archiveFolderOf(journal);
    makeArchiveFolder(folder);
    const std::string prefix = ".archive.";
    removeLeftTemporaries(folder, prefix);
    const fs::path temporary = pathIn(folder, prefix + uniqueWord() + ".tmp");
    int error = writeNewFile(temporary, bytes);
    if (error == 0) {
        error = renameOver(temporary, newArchiveFile(folder));
    }
    if (error != 0) {
        removeFile(temporary);
        failClear(archiveFailure(folder, error));
    }
    flushFolder(folder);
}

// A folder where only the journal may be written: the journal is copied to the archive and
// rewritten in place. Its old entries are in the archive by then, so a crash loses nothing.
void clearInPlace(const fs::path& journal, int folderError) {
    std::string current;
    const int error = readRegularFile(journal, current);
    if (error == ENOENT) {
        failClear("не удаётся создать " + inQuotes(textOf(journal)) + ": " + reasonOf(folderError));
    }
    if (!current.empty() && current != kEmptyEntry) {
        archiveCopy(journal, current);
    }
    writeEmptyInPlace(journal);
}

enum class Kept { Nothing, Linked, Moved };

// Gives the journal's file a second name in the archive: the archive then holds exactly what
// the disk holds, entries that another computer appended and this one has not seen included.
// A file system without hard links moves the journal there instead.
Kept keepInArchive(const fs::path& journal, const fs::path& archiveFile) {
    int error = makeHardLink(journal, archiveFile);
    if (error == 0) {
        return Kept::Linked;
    }
    if (error == ENOENT && !fileState(journal).exists) {
        return Kept::Nothing;  // no journal yet
    }
    if (error == EPERM || error == ENOTSUP || error == ENOSYS || error == EXDEV ||
        error == EMLINK || error == EOPNOTSUPP || error == EACCES) {
        error = renameOver(journal, archiveFile);
        if (error == 0) {
            return Kept::Moved;
        }
    }
    failClear(archiveFailure(archiveFile.parent_path(), error));
}

// A clearing killed between giving the journal its archive name and replacing it leaves that
// name on the live journal; it is taken away before the journal gets its new archive name.
void removeLeftArchiveNames(const fs::path& archiveFolder, const FileState& journal) {
    std::error_code ignored;
    for (const auto& item : fs::directory_iterator(archiveFolder, ignored)) {
        if (sameFile(fileState(item.path()), journal)) {
            removeFile(item.path());
        }
    }
}

// An archive of a journal that held no result is not kept.
void dropIfEmpty(const fs::path& archiveFile) {
    std::string kept;
    if (readRegularFile(archiveFile, kept) == 0 && (kept.empty() || kept == kEmptyEntry)) {
        removeFile(archiveFile);
    }
}

}  // namespace

void appendJournalEntry(const fs::path& path, const std::string& entry, const LockTiming& timing) {
    std::string reason;
    const auto lock = FileLock::take(path, timing, reason);
    if (!lock) {
        failWrite(path, reason);
    }
    std::string current;
    if (readRegularFile(path, current) == EISDIR) {
        failWrite(path, reasonOf(EISDIR));
    }
    std::string bytes;
    if (const auto order = utf16Order(current)) {
        // A journal saved as UTF-16 gets its entries in UTF-16, as its first bytes say.
        bytes = encodeUtf16(entryBytes(path, entry, true), *order);
        if (!utf16EndsLine(current, *order)) {
            bytes.insert(0, encodeUtf16("\r\n", *order));
        }
    } else {
        bytes = entryBytes(path, entry, isUtf8Journal(current));
        if (lastLineIsOpen(current)) {
            bytes.insert(0, "\r\n");  // a hand-edited last line stays a line of its own
        }
    }
    const int error = appendDurably(path, bytes);
    if (error != 0) {
        failWrite(path, reasonOf(error));
    }
}

void clearJournalFile(const fs::path& path, const LockTiming& timing) {
    std::string reason;
    const auto lock = FileLock::take(path, timing, reason);
    if (!lock) {
        failClear("не удаётся записать " + inQuotes(textOf(path)) + ": " + reason);
    }
    // A journal that is a link to a file elsewhere stays a link: its target is cleared.
    std::error_code linkError;
    const fs::path journal =
        fs::is_symlink(path, linkError) ? fs::weakly_canonical(path, linkError) : path;
    const FileState state = fileState(journal);
    int error = 0;
    if (state.exists) {
        if (state.folder) {
            failClear("не удаётся записать " + inQuotes(textOf(path)) + ": " + reasonOf(EISDIR));
        }
        // The journal is cleared only where it could have been written: a teacher's read-only
        // journal stays as it is.
        error = checkWritable(journal);
        if (error != 0) {
            failClear("не удаётся записать " + inQuotes(textOf(path)) + ": " + reasonOf(error));
        }
        if (!state.regular) {
            writeEmptyInPlace(journal);  // a device
            return;
        }
    }

    // The emptied journal is made beside the old one, which then goes to the archive and gives
    // its place to the new one at once.
    const fs::path folder = journal.parent_path();
    std::string prefix(1, '.');
    prefix += textOf(journal.filename());
    prefix += '.';
    removeLeftTemporaries(folder, prefix, journal);
    const fs::path temporary = pathIn(folder, prefix + uniqueWord() + ".tmp");
    error = writeNewFile(temporary, kEmptyEntry);
    if (error == EACCES || error == EPERM || error == EROFS) {
        clearInPlace(journal, error);
        return;
    }
    if (error != 0) {
        failClear("не удаётся записать " + inQuotes(textOf(path)) + ": " + reasonOf(error));
    }
    if (state.exists) {
        setPermissions(temporary, state.permissions);  // who may read and write it stays
    }
    const fs::path archiveFolder = archiveFolderOf(journal);
    fs::path archiveFile;
    Kept kept = Kept::Nothing;
    try {
        makeArchiveFolder(archiveFolder);
        if (state.names > 1) {
            removeLeftArchiveNames(archiveFolder, state);
        }
        archiveFile = newArchiveFile(archiveFolder);
        kept = keepInArchive(journal, archiveFile);
    } catch (const QuizError&) {
        removeFile(temporary);
        throw;
    }
    error = renameOver(temporary, journal);
    if (error != 0) {
        if (kept == Kept::Moved) {
            renameOver(archiveFile, journal);
        } else if (kept == Kept::Linked) {
            removeFile(archiveFile);
        }
        removeFile(temporary);
        failClear("не удаётся записать " + inQuotes(textOf(path)) + ": " + reasonOf(error));
    }
    flushFolder(folder);
    flushFolder(archiveFolder);
    if (kept != Kept::Nothing) {
        dropIfEmpty(archiveFile);
    }
}

std::vector<std::string> readJournalFile(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) {
        return {};
    }
    FieldReader reader = FieldReader::openFile(path, textOf(path));
    std::vector<std::string> entries;
    while (!reader.atEnd()) {
        entries.push_back(reader.readAny().text);
    }
    return entries;
}

std::string journalArchiveFileName(const std::tm& localTime, int copy) {
    const CalendarDate date{localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday};
    std::string name = "Результаты до " + russianDateText(date) + " " +
                       twoDigits(localTime.tm_hour) + "-" + twoDigits(localTime.tm_min) + "-" +
                       twoDigits(localTime.tm_sec);
    if (copy > 1) {
        name += " (" + std::to_string(copy) + ")";
    }
    return name + ".txt";
}

std::optional<std::tm> journalArchiveTime(const std::string& fileName) {
    const std::string prefix = "Результаты до ";
    if (!fileName.starts_with(prefix)) {
        return std::nullopt;
    }
    std::tm time{};
    int copy = 1;
    int used = 0;
    const char* rest = fileName.c_str() + prefix.size();
    if (std::sscanf(rest, "%2d.%2d.%4d %2d-%2d-%2d%n", &time.tm_mday, &time.tm_mon, &time.tm_year,
                    &time.tm_hour, &time.tm_min, &time.tm_sec, &used) != 6) {
        return std::nullopt;
    }
    std::sscanf(rest + used, " (%d)", &copy);
    time.tm_mon -= 1;
    time.tm_year -= 1900;
    if (journalArchiveFileName(time, copy) != fileName) {
        return std::nullopt;  // only the exact form the trainer writes
    }
    return time;
}

}  // namespace quiz
