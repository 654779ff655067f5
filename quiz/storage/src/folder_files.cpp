#include "quiz/storage/folder_files.h"

#include <cerrno>
#include <set>
#include <system_error>

#include "quiz/storage/file_system.h"
#include "quiz/storage/folder_name.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quiz/storage/posix_descriptor.h"
#endif

namespace quiz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void unreadable(const std::string& name, const std::string& why) {
    throw QuizError(ErrorKind::FileUnreadable,
                    "Файл " + inQuotes(name) + " не читается: " + why + ".");
}

std::string sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMiB = std::uintmax_t{1024} * 1024;
    return bytes >= kMiB ? std::to_string(bytes / kMiB) + " МиБ"
                         : std::to_string(bytes / 1024) + " КиБ";
}

[[noreturn]] void tooLarge(const std::string& name, std::uintmax_t cap) {
    throw QuizError(ErrorKind::FileUnreadable, "Файл " + inQuotes(name) +
                                                   " слишком велик: он больше " + sizeText(cap) +
                                                   ", а столько не бывает у файла набора.");
}

// Why a file cannot be written, as the teacher can act on it.
std::string writeReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "в папку нельзя записывать — нет права на запись";
        case EROFS:
            return "в папку нельзя записывать — диск открыт только для чтения";
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "на диске нет места";
        case EFBIG:
            return "запись прервалась — файл превысил допустимый размер (на диске нет места "
                   "для него)";
        case ENOENT:
        case ENOTDIR:
            return "папки нет или на пути к ней стоит файл";
        case ELOOP:
            return "на этом месте стоит символическая ссылка";
        default:
            return reasonOf(error);
    }
}

[[noreturn]] void notWritten(const fs::path& folder, const std::string& name, int error) {
    throw QuizError(ErrorKind::FileNotWritable, "файл " + inQuotes(name) + " не записан в папку " +
                                                    inQuotes(textOf(folder)) + ": " +
                                                    writeReason(error) + ".");
}

// Makes every folder on the way to path's parent; a link on the way is not made, only found.
int makeParents(const fs::path& folder, const fs::path& relativeParent) {
    fs::path path = folder;
    for (const fs::path& part : relativeParent) {
        path /= part;
        std::error_code error;
        if (fs::is_directory(fs::status(path, error))) {
            continue;
        }
        if (const int made = makeFolder(path); made != 0) {
            return made;
        }
    }
    return 0;
}

bool holdsBytes(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::is_regular_file(status) || fs::file_size(path, error) != bytes.size() || error) {
        return false;
    }
    try {
        return readCappedFile(path, textOf(path), bytes.size()) == bytes;
    } catch (const QuizError&) {
        return false;
    }
}

struct Staged {
    std::string name;
    fs::path place;
    fs::path written;  // beside it, under a new name
    bool replaces = false;
    fs::path movedTo = {};  // where the replaced file went for want of a second name
};

// Takes back what is not yet in place: the new files written beside, and the replaced files
// moved among the earlier versions go back to their places.
void takeBack(const std::vector<Staged>& staged) {
    for (const Staged& s : staged) {
        removeFile(s.written);
        if (!s.movedTo.empty()) {
            renameOver(s.movedTo, s.place);
        }
    }
}

// Keeps the file s replaces at copy: a second name for it. A file system without hard links
// (FAT, some shares) gets the file itself moved there; it returns should the save fail.
int keep(Staged& s, const fs::path& copy) {
    if (makeHardLink(s.place, copy) == 0) {
        return 0;
    }
    const int moved = renameOver(s.place, copy);
    if (moved == 0) {
        s.movedTo = copy;
    }
    return moved;
}

}  // namespace

std::string readCappedFile(const fs::path& path, const std::string& displayName,
                           std::uintmax_t cap) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        throw QuizError(ErrorKind::FileNotFound, "Файла " + inQuotes(displayName) + " нет.");
    }
    if (fs::is_directory(status)) {
        unreadable(displayName, "на его месте папка");
    }
#ifdef _WIN32
    if (!fs::is_regular_file(status)) {
        unreadable(displayName, "это не обычный файл");
    }
    if (fs::file_size(path, error) > cap) {
        tooLarge(displayName, cap);
    }
    const File in = openFile(path, OpenMode::Read);
    if (!in) {
        unreadable(displayName, reasonOf(errno));
    }
    std::string bytes;
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
        bytes.append(chunk, got);
        if (bytes.size() > cap) {
            tooLarge(displayName, cap);
        }
    }
    if (std::ferror(in.get()) != 0) {
        unreadable(displayName, "ошибка чтения");
    }
    return bytes;
#else
    int openError = 0;
    // Without blocking: a FIFO would wait for a writer in open(2).
    Descriptor file = openFile(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, openError);
    if (!file) {
        unreadable(displayName, openError == EACCES ? "нет права на чтение" : reasonOf(openError));
    }
    struct stat state {};
    if (::fstat(file.get(), &state) != 0) {
        unreadable(displayName, reasonOf(errno));
    }
    if (!S_ISREG(state.st_mode)) {
        unreadable(displayName, "это не обычный файл (устройство, канал или сокет)");
    }
    if (static_cast<std::uintmax_t>(state.st_size) > cap) {
        tooLarge(displayName, cap);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(state.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            unreadable(displayName, reasonOf(errno));
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > cap) {
            tooLarge(displayName, cap);  // it grew while being read
        }
    }
#endif
}

namespace {

// Each file written beside its place under a new name; the files that already hold their bytes
// are left out. A failure takes back what was staged and throws.
std::vector<Staged> stagedFiles(const fs::path& folder, const std::vector<FolderFile>& files) {
    std::vector<Staged> staged;
    std::set<fs::path> seen;
    for (const FolderFile& f : files) {
        const fs::path relative = pathOf(f.name).lexically_normal();
        const fs::path place = folder / relative;
        if (!seen.insert(relative).second || holdsBytes(place, f.bytes)) {
            continue;
        }
        std::error_code ignored;
        int error = fs::is_directory(fs::symlink_status(place, ignored))
                        ? EISDIR  // found now, before any file is renamed into place
                        : makeParents(folder, relative.parent_path());
        // O_CREAT | O_EXCL: a new file, never what a link of that name points to.
        const fs::path written =
            place.parent_path() / pathOf("." + textOf(relative.filename()) + "." + uniqueWord());
        if (error == 0) {
            error = writeNewFile(written, f.bytes);
        }
        if (error != 0) {
            takeBack(staged);
            notWritten(folder, f.name, error);
        }
        const bool replaces = fs::is_regular_file(fs::symlink_status(place, ignored));
        staged.push_back({f.name, place, written, replaces});
    }
    return staged;
}

// A new folder of «Прежние версии» for this save, relative to folder: keptFolder, or with
// " (2)", " (3)" after it when a save of the same second made one.
std::string newKeptFolder(const fs::path& folder, const std::string& keptFolder,
                          std::vector<Staged>& staged) {
    const fs::path versions = pathIn(folder, kPreviousVersionsFolderName);
    std::error_code ignored;
    // A link planted in its place would take the set's files out of the folder.
    int made = fs::is_symlink(fs::symlink_status(versions, ignored))
                   ? ELOOP
                   : makeParents(folder, pathOf(kPreviousVersionsFolderName));
    std::string kept;
    for (int n = 1; made == 0; ++n) {
        kept = keptFolder + (n == 1 ? std::string() : " (" + std::to_string(n) + ")");
        made = makeFolder(pathIn(versions, kept));
        if (made != EEXIST) {
            break;
        }
        made = 0;
    }
    if (made != 0) {
        takeBack(staged);
        notWritten(folder, kPreviousVersionsFolderName + "/" + kept, made);
    }
    return kPreviousVersionsFolderName + "/" + kept;
}

// Keeps every file that the staged ones replace; returns where, empty when none is replaced.
std::string keepReplaced(const fs::path& folder, const std::string& keptFolder,
                         std::vector<Staged>& staged) {
    std::string kept;
    for (Staged& s : staged) {
        if (!s.replaces) {
            continue;
        }
        if (kept.empty()) {
            kept = newKeptFolder(folder, keptFolder, staged);
        }
        const fs::path relative = pathOf(s.name).lexically_normal();
        int error = makeParents(pathIn(folder, kept), relative.parent_path());
        if (error == 0) {
            error = keep(s, pathIn(folder, kept) / relative);
        }
        if (error != 0) {
            takeBack(staged);
            notWritten(folder, kept + "/" + s.name, error);
        }
    }
    return kept;
}

void renameIntoPlace(const fs::path& folder, std::vector<Staged>& staged) {
    for (std::size_t i = 0; i < staged.size(); ++i) {
        // A rename replaces a link of that name itself, never the file it points to.
        if (const int error = renameOver(staged[i].written, staged[i].place); error != 0) {
            takeBack({staged.begin() + static_cast<std::ptrdiff_t>(i), staged.end()});
            notWritten(folder, staged[i].name, error);
        }
        flushFolder(staged[i].place.parent_path());
    }
}

}  // namespace

std::string replaceFolderFiles(const fs::path& folder, const std::vector<FolderFile>& files,
                               const std::string& keptFolder) {
    std::vector<Staged> staged = stagedFiles(folder, files);
    std::string kept = keepReplaced(folder, keptFolder, staged);
    renameIntoPlace(folder, staged);
    return kept;
}

}  // namespace quiz
