// The Windows form of the journal's file layer: files opened by their UTF-16 names through the
// C runtime, in binary mode, flushed with _commit; names, links and renames through
// std::filesystem (a rename replaces its target at once, as MoveFileEx does); what a file is
// from GetFileInformationByHandle. Errors come as errno values, as the POSIX form gives them.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "quiz/storage/file_system.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

int errnoOf(const std::error_code& error) {
    if (!error) {
        return 0;
    }
    const std::error_condition meaning = error.default_error_condition();
    return meaning.category() == std::generic_category() ? meaning.value() : EIO;
}

// A descriptor of the C runtime, closed when it goes.
class Descriptor {
  public:
    Descriptor(const fs::path& path, int flags)
        : fd_(::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE)),
          error_(fd_ < 0 ? errno : 0) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    int error() const { return error_; }
    int close() {
        if (fd_ < 0) {
            return 0;
        }
        const int result = ::_close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
    int error_;
};

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned chunk = bytes.size() > (1u << 30) ? 1u << 30 : unsigned(bytes.size());
        const int written = ::_write(fd, bytes.data(), chunk);
        if (written < 0) {
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// A device (NUL, a printer port) cannot be flushed and counts as done.
int flushToDisk(int fd) {
    return ::_commit(fd) == 0 || errno == EBADF ? 0 : errno;
}

// Writes bytes and flushes them, then closes: the first error of the three.
int writeFlushClose(Descriptor& file, const std::string& bytes) {
    int error = writeAll(file.get(), bytes);
    if (error == 0) {
        error = flushToDisk(file.get());
    }
    const int closeError = file.close();
    return error != 0 ? error : closeError;
}

}  // namespace

FileState fileState(const fs::path& path) {
    FileState state;
    // No access asked, every sharing allowed: works on a file that others hold open.
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return state;
    }
    BY_HANDLE_FILE_INFORMATION facts{};
    const bool known = GetFileInformationByHandle(file, &facts) != 0;
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    if (!known) {
        return state;
    }
    state.exists = true;
    state.folder = (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    state.regular = !state.folder && type == FILE_TYPE_DISK;
    state.permissions = (facts.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    state.names = facts.nNumberOfLinks;
    state.device = facts.dwVolumeSerialNumber;
    state.number = (std::uint64_t{facts.nFileIndexHigh} << 32) | facts.nFileIndexLow;
    return state;
}

bool sameFile(const FileState& a, const FileState& b) {
    return a.exists && b.exists && a.device == b.device && a.number == b.number;
}

namespace {

// What stands in the place of a file that is not a regular one, as the file layer names it.
int notRegular(const FileState& state) {
    if (!state.exists) {
        return ENOENT;
    }
    if (state.folder) {
        return EISDIR;  // opening a folder would only say "access denied"
    }
    return state.regular ? 0 : kDeviceInPlace;
}

// Up to count bytes from offset; fewer only at the end of the file.
int readAt(int fd, std::uint64_t offset, std::size_t count, std::string& bytes) {
    bytes.resize(count);
    if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) {
        bytes.clear();
        return errno;
    }
    std::size_t got = 0;
    while (got < count) {
        const std::size_t chunk = std::min<std::size_t>(count - got, 1u << 30);
        const int part = ::_read(fd, bytes.data() + got, static_cast<unsigned>(chunk));
        if (part < 0) {
            bytes.clear();
            return errno;
        }
        if (part == 0) {
            break;
        }
        got += static_cast<std::size_t>(part);
    }
    bytes.resize(got);
    return 0;
}

}  // namespace

int readRegularFile(const fs::path& path, std::string& bytes, std::uint64_t cap, PastCap past) {
    bytes.clear();
    if (const int what = notRegular(fileState(path)); what != 0) {
        return what;
    }
    Descriptor file(path, _O_RDONLY);
    if (file.get() < 0) {
        return file.error();
    }
    const long long length = ::_filelengthi64(file.get());
    const std::uint64_t size = length < 0 ? 0 : static_cast<std::uint64_t>(length);
    if (size > cap && past == PastCap::Refuse) {
        return kOverLimit;
    }
    const std::uint64_t wanted = past == PastCap::Cut ? cap : cap + 1;
    const int error =
        readAt(file.get(), 0, static_cast<std::size_t>(std::min(size + 1, wanted)), bytes);
    if (error == 0 && bytes.size() > cap) {
        bytes.clear();
        return kOverLimit;
    }
    return error;
}

int readFileEnds(const fs::path& path, std::size_t count, FileEnds& ends) {
    ends = {};
    if (const int what = notRegular(fileState(path)); what != 0) {
        return what;
    }
    Descriptor file(path, _O_RDONLY);
    if (file.get() < 0) {
        return file.error();
    }
    const long long length = ::_filelengthi64(file.get());
    ends.size = length < 0 ? 0 : static_cast<std::uint64_t>(length);
    if (ends.size <= 2 * static_cast<std::uint64_t>(count)) {
        return readAt(file.get(), 0, 2 * count, ends.head);
    }
    const int error = readAt(file.get(), 0, count, ends.head);
    return error != 0 ? error : readAt(file.get(), ends.size - count, count, ends.tail);
}

int readOwnFile(const fs::path& path, std::string& bytes, std::size_t cap) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        bytes.clear();
        return ELOOP;
    }
    return readRegularFile(path, bytes, cap, PastCap::Cut);
}

int regularOrMissing(const fs::path& path) {
    const FileState state = fileState(path);
    return state.exists ? notRegular(state) : 0;
}

int appendDurably(const fs::path& path, const std::string& bytes) {
    const FileState before = fileState(path);
    if (before.exists) {
        if (const int what = notRegular(before); what != 0) {
            return what;
        }
    }
    Descriptor file(path, _O_WRONLY | _O_APPEND | _O_CREAT);
    if (file.get() < 0) {
        return file.error();
    }
    const long long sizeBefore = ::_filelengthi64(file.get());
    int error = writeAll(file.get(), bytes);
    if (error == 0) {
        error = flushToDisk(file.get());
    }
    if (error != 0 && sizeBefore >= 0 && ::_chsize_s(file.get(), sizeBefore) == 0) {
        flushToDisk(file.get());
    }
    const int closeError = file.close();
    error = error != 0 ? error : closeError;
    if (error != 0 && !before.exists) {
        removeFile(path);
    }
    return error;
}

int writeNewFile(const fs::path& path, const std::string& bytes) {
    Descriptor file(path, _O_WRONLY | _O_CREAT | _O_EXCL);
    if (file.get() < 0) {
        return file.error();
    }
    const int error = writeFlushClose(file, bytes);
    if (error != 0) {
        removeFile(path);
    }
    return error;
}

int rewriteInPlace(const fs::path& path, const std::string& bytes) {
    if (const int what = notRegular(fileState(path)); what != 0 && what != ENOENT) {
        return what;
    }
    Descriptor file(path, _O_WRONLY | _O_TRUNC);
    if (file.get() < 0) {
        return file.error();
    }
    return writeFlushClose(file, bytes);
}

int checkWritable(const fs::path& path) {
    if (fileState(path).folder) {
        return EISDIR;
    }
    const Descriptor probe(path, _O_WRONLY);
    return probe.error();
}

int makeFolder(const fs::path& path) {
    std::error_code error;
    if (fs::create_directory(path, error)) {
        return 0;
    }
    return error ? errnoOf(error) : EEXIST;
}

int makeHardLink(const fs::path& existing, const fs::path& newName) {
    std::error_code error;
    fs::create_hard_link(existing, newName, error);
    return errnoOf(error);
}

int renameOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return errnoOf(error);
}

int removeFile(const fs::path& path) {
    std::error_code error;
    if (!fs::remove(path, error) && !error) {
        return ENOENT;
    }
    return errnoOf(error);
}

// Windows keeps one bit of them: a file without any write bit is read-only.
int setPermissions(const fs::path& path, unsigned permissions) {
    std::error_code error;
    fs::permissions(path, static_cast<fs::perms>(permissions & 0777), error);
    return errnoOf(error);
}

// NTFS keeps its folders whole by itself; a folder cannot be flushed without backup rights.
void flushFolder(const fs::path&) {}

}  // namespace quiz
