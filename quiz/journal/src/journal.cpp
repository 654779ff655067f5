#include "quiz/journal/journal.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "answer_log_archive.h"
#include "journal_append.h"
#include "quiz/storage/file_limits.h"
#include "quiz/storage/file_lock.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/system_error_text.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/calendar_date.h"
#include "quiz/text/error.h"
#include "quiz/text/field_reader.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "quiz/text/utf16_text.h"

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

// A clearing that could not write the journal at path.
[[noreturn]] void failClearWriting(const fs::path& path, const std::string& reason) {
    failClear("не удаётся записать " + inQuotes(textOf(path)) + ": " + reason);
}

// How much of each end of the journal an append reads: its cost stays the same however long
// the journal grows.
constexpr std::size_t kJournalEndBytes = std::size_t{64} * 1024;

bool hasHighBytes(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

// The end of the journal from its first whole character on: a cut UTF-8 sequence is dropped.
std::string_view fromWholeCharacter(std::string_view tail) {
    for (int skipped = 0; skipped < 3 && !tail.empty(); ++skipped) {
        if ((static_cast<unsigned char>(tail.front()) & 0xC0) != 0x80) {
            break;
        }
        tail.remove_prefix(1);
    }
    return tail;
}

// A journal in UTF-8 is valid UTF-8 with letters beyond ASCII. A long one is judged by its two
// ends: by its last part where that holds such letters, else by its first part.
bool isUtf8Journal(const FileEnds& ends) {
    if (ends.tail.empty()) {
        const TextEncoding encoding = detectEncoding(ends.head);
        return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8WithBom;
    }
    if (ends.head.starts_with(kUtf8Bom)) {
        return true;
    }
    const std::string_view tail = fromWholeCharacter(ends.tail);
    if (hasHighBytes(tail)) {
        return isValidUtf8(tail);
    }
    std::string_view head = ends.head;
    while (!head.empty() && (static_cast<unsigned char>(head.back()) & 0xC0) == 0x80 &&
           ends.head.size() - head.size() < 3) {
        head.remove_suffix(1);
    }
    if (!head.empty() && static_cast<unsigned char>(head.back()) >= 0xC0) {
        head.remove_suffix(1);  // the lead byte of the cut sequence
    }
    return hasHighBytes(head) && isValidUtf8(head);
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
bool lastLineIsOpen(const FileEnds& ends) {
    const std::string& last = ends.tail.empty() ? ends.head : ends.tail;
    return !last.empty() && last.back() != '\n' && last.back() != '\r';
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

// A journal in a folder where only it may be written gets its one empty entry in place.
void writeEmptyInPlace(const fs::path& journal) {
    const int error = rewriteInPlace(journal, kEmptyEntry);
    if (error != 0) {
        failClear("не удаётся записать " + quotedName(journal) + ": " + reasonOf(error));
    }
}

fs::path archiveFolderOf(const fs::path& journal) {
    return pathIn(journal.parent_path(), kJournalArchiveFolderName);
}

// Whether the journal's file has a name outside its folder's archive as well (a hard link a
// pupil made to a file elsewhere): a write in place would change that file too. The names a
// clearing gives it in the archive are its own.
bool hasNamesElsewhere(const fs::path& journal) {
    const FileState state = fileState(journal);
    if (!state.regular || state.names <= 1) {
        return false;
    }
    unsigned long known = 1;
    std::error_code ignored;
    for (const auto& item : fs::directory_iterator(archiveFolderOf(journal), ignored)) {
        if (sameFile(fileState(item.path()), state)) {
            ++known;
        }
    }
    return known < state.names;
}

const std::string kNamesElsewhere =
    "у файла есть другие имена (жёсткие ссылки) вне папки, запись изменила бы и их";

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
    // The journal's lines never go out of the set's folder through a linked archive folder.
    if (const int outside = staysInside(folder, folder.parent_path()); outside != 0) {
        failClear("не удаётся записать архив в папку " + inQuotes(textOf(folder)) + ": " +
                  reasonOf(outside));
    }
}

// The first free name for an archive of a clearing begun at clearedAt. Only the lock's owner
// makes archives.
fs::path newArchiveFile(const fs::path& folder, const std::tm& clearedAt) {
    fs::path file;
    std::error_code ignored;
    for (int copy = 1; file.empty() || fs::exists(fs::symlink_status(file, ignored)); ++copy) {
        file = pathIn(folder, journalArchiveFileName(clearedAt, copy));
    }
    return file;
}

std::string archiveFailure(const fs::path& folder, int error) {
    return "не удаётся записать архив в папку " + inQuotes(textOf(folder)) + ": " +
           (error == ENOTDIR ? "на месте папки находится файл" : reasonOf(error));
}

// Keeps bytes read from the journal in a new archive file, written whole under a temporary
// name first, so that an archive never holds part of an entry.
void archiveCopy(const fs::path& journal, const std::string& bytes, const std::tm& clearedAt) {
    const fs::path folder = archiveFolderOf(journal);
    makeArchiveFolder(folder);
    const std::string prefix = ".archive.";
    removeLeftTemporaries(folder, prefix);
    const fs::path temporary = pathIn(folder, prefix + uniqueWord() + ".tmp");
    int error = writeNewFile(temporary, bytes);
    if (error == 0) {
        error = renameOver(temporary, newArchiveFile(folder, clearedAt));
    }
    if (error != 0) {
        removeFile(temporary);
        failClear(archiveFailure(folder, error));
    }
    flushFolder(folder);
}

// A folder where only the journal may be written: the journal is copied to the archive and
// rewritten in place. Its old entries are in the archive by then, so a crash loses nothing.
void clearInPlace(const fs::path& journal, int folderError, const std::tm& clearedAt) {
    std::string current;
    const int error = readRegularFile(journal, current, kMaxJournalBytes);
    if (error == ENOENT) {
        failClear("не удаётся создать " + inQuotes(textOf(journal)) + ": " + reasonOf(folderError));
    }
    if (error == kOverLimit) {
        failClear("журнал " + inQuotes(textOf(journal)) + " больше " +
                  byteCountText(kMaxJournalBytes) + ", его нельзя скопировать в архив");
    }
    if (error != 0) {
        failClear("не удаётся прочитать " + inQuotes(textOf(journal)) + ": " +
                  systemErrorText(error, FileAccess::Read));
    }
    if (hasNamesElsewhere(journal)) {
        failClearWriting(journal, kNamesElsewhere);
    }
    if (!current.empty() && current != kEmptyEntry) {
        archiveCopy(journal, current, clearedAt);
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
    // ENOTSUP and EOPNOTSUPP are one number on Linux, two on other systems.
    // NOLINTBEGIN(misc-redundant-expression)
    const bool noHardLink = error == EPERM || error == ENOTSUP || error == ENOSYS ||
                            error == EXDEV || error == EMLINK || error == EOPNOTSUPP ||
                            error == EACCES;
    // NOLINTEND(misc-redundant-expression)
    if (noHardLink) {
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
    if (readRegularFile(archiveFile, kept, kEmptyEntry.size()) == 0 &&
        (kept.empty() || kept == kEmptyEntry)) {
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
    appendJournalEntryHoldingLock(path, entry);
}

void appendJournalEntryHoldingLock(const fs::path& path, const std::string& entry) {
    if (const int outside = staysInside(path, path.parent_path()); outside != 0) {
        failWrite(path, reasonOf(outside));
    }
    if (hasNamesElsewhere(path)) {
        failWrite(path, kNamesElsewhere);
    }
    FileEnds current;
    const int error = readFileEnds(path, kJournalEndBytes, current);
    if (error != 0 && error != ENOENT) {
        failWrite(path, reasonOf(error));
    }
    std::string bytes;
    if (const auto order = utf16Order(current.head)) {
        // A journal saved as UTF-16 gets its entries in UTF-16, as its first bytes say.
        bytes = encodeUtf16(entryBytes(path, entry, true), *order);
        if (!utf16EndsLine(current.tail.empty() ? current.head : current.tail, *order)) {
            bytes.insert(0, encodeUtf16("\r\n", *order));
        }
    } else {
        bytes = entryBytes(path, entry, isUtf8Journal(current));
        if (lastLineIsOpen(current)) {
            bytes.insert(0, "\r\n");  // a hand-edited last line stays a line of its own
        }
    }
    const int written = appendDurably(path, bytes);
    if (written != 0) {
        failWrite(path, reasonOf(written));
    }
}

void clearJournalFile(const fs::path& path, const LockTiming& timing) {
    std::string reason;
    const auto lock = FileLock::take(path, timing, reason);
    if (!lock) {
        failClearWriting(path, reason);
    }
    if (const int outside = staysInside(path, path.parent_path()); outside != 0) {
        failClearWriting(path, reasonOf(outside));
    }
    // A journal that is a link to another file of the folder stays a link: its target is
    // cleared.
    std::error_code linkError;
    const fs::path journal =
        fs::is_symlink(path, linkError) ? fs::weakly_canonical(path, linkError) : path;
    const FileState state = fileState(journal);
    int error = 0;
    if (state.exists) {
        if (const int what = regularOrMissing(journal); what != 0) {
            failClearWriting(path, reasonOf(what));
        }
        // The journal is cleared only where it could have been written: a teacher's read-only
        // journal stays as it is.
        error = checkWritable(journal);
        if (error != 0) {
            failClearWriting(path, reasonOf(error));
        }
    }
    // One moment names both archives of the clearing, the answers' and the journal's.
    const std::tm clearedAt = localNow();
    archiveAnswerLog(path.parent_path(), clearedAt);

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
        clearInPlace(journal, error, clearedAt);
        return;
    }
    if (error != 0) {
        failClearWriting(path, reasonOf(error));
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
        archiveFile = newArchiveFile(archiveFolder, clearedAt);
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
        failClearWriting(path, reasonOf(error));
    }
    flushFolder(folder);
    flushFolder(archiveFolder);
    if (kept != Kept::Nothing) {
        dropIfEmpty(archiveFile);
    }
}

std::string shownJournalEntry(std::string entry) {
    if (entry.size() <= kMaxJournalLineBytes) {
        return entry;
    }
    const std::size_t length = entry.size();
    std::size_t cut = kMaxJournalLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(entry[cut]) & 0xC0) == 0x80) {
        --cut;  // not inside a character
    }
    entry.resize(cut);
    return entry + "… [запись обрезана: в ней " + std::to_string(length) +
           " байт, показаны первые " + byteCountText(kMaxJournalLineBytes) + "]";
}

std::vector<std::string> readJournalFile(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) {
        return {};
    }
    FieldReader reader(decodeText(readFileBytes(path, textOf(path))), textOf(path));
    std::vector<std::string> entries;
    while (!reader.atEnd()) {
        entries.push_back(shownJournalEntry(reader.readAny().text));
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
