// The POSIX form of the journal's file layer.
#include "quiz/storage/file_system.h"

#include "quiz/storage/posix_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quiz {

namespace {

// What a file that is not a regular one is, as the file layer names it.
int notRegular(mode_t mode) {
    // Zero for a regular file lets callers return the result as an error value; the file layer's
    // own values are negative, so they cannot be mistaken for errno.
    if (S_ISREG(mode)) {
        return 0;
    }
    if (S_ISDIR(mode)) {
        return EISDIR;
    }
    if (S_ISFIFO(mode)) {
        return kFifoInPlace;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return kDeviceInPlace;
    }
    if (S_ISSOCK(mode)) {
        return kSocketInPlace;
    }
    return kOtherInPlace;
}

// Opens a file for reading without blocking on a FIFO or a device; what is not a regular file
// is refused before a byte is read.
Descriptor openRegular(const std::filesystem::path& path, int& error, struct stat& status,
                       int flags = 0) {
    Descriptor file = openFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | flags, error);
    if (!file) {
        // A socket cannot be opened at all: named as what it is.
        if (error == ENXIO && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            error = notRegular(status.st_mode);
        }
        return file;
    }
    // The type and size are taken from the open descriptor, not from the path, so they describe
    // the very file that will be read even if the name is given to another one meanwhile.
    if (::fstat(file.get(), &status) != 0) {
        error = errno;
        return Descriptor();
    }
    error = notRegular(status.st_mode);
    return error == 0 ? std::move(file) : Descriptor();
}

// Up to count bytes from offset; fewer only at the end of the file.
int readAt(int fd, std::uint64_t offset, std::size_t count, std::string& bytes) {
    // The buffer gets its full size before the first read, so callers keep count bounded; the last
    // resize trims it to what came.
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t part =
            ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
        if (part < 0) {
            if (errno == EINTR) {
                continue;
            }
            bytes.clear();
            return errno;
        }
        // Zero from pread is the end of the file. A short read is not, so the loop goes on from
        // offset + got.
        if (part == 0) {
            break;
        }
        got += static_cast<std::size_t>(part);
    }
    bytes.resize(got);
    return 0;
}

}  // namespace

int readRegularFile(const std::filesystem::path& path, std::string& bytes, std::uint64_t cap,
                    PastCap past) {
    bytes.clear();
    int error = 0;
    struct stat status {};
    Descriptor file = openRegular(path, error, status);
    if (!file) {
        return error;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > cap && past == PastCap::Refuse) {
        return kOverLimit;
    }
    // The file may grow while it is read: one byte past the cap tells.
    const std::uint64_t wanted = past == PastCap::Cut ? cap : cap + 1;
    // With cap 100 and a file of 100 bytes, Refuse asks for 101: getting them all means the file
    // has grown past the cap. Cut asks for at most 100, so the check below cannot fail it, and a
    // file of 500 bytes yields its first 100.
    error = readAt(file.get(), 0, static_cast<std::size_t>(std::min(size + 1, wanted)), bytes);
    if (error == 0 && bytes.size() > cap) {
        bytes.clear();
        return kOverLimit;
    }
    return error;
}

int readFileEnds(const std::filesystem::path& path, std::size_t count, FileEnds& ends) {
    ends = {};
    int error = 0;
    struct stat status {};
    Descriptor file = openRegular(path, error, status);
    if (!file) {
        return error;
    }
    ends.size = static_cast<std::uint64_t>(status.st_size);
    // With count 10, a file of 20 bytes goes whole into head and tail stays empty. One of 21 gives
    // bytes 0 to 9 as head and 11 to 20 as tail, so the ends never overlap and byte 10 is in
    // neither.
    if (ends.size <= 2 * static_cast<std::uint64_t>(count)) {
        return readAt(file.get(), 0, 2 * count, ends.head);
    }
    error = readAt(file.get(), 0, count, ends.head);
    return error != 0 ? error : readAt(file.get(), ends.size - count, count, ends.tail);
}

int readOwnFile(const std::filesystem::path& path, std::string& bytes, std::size_t cap) {
    bytes.clear();
    int error = 0;
    struct stat status {};
    // O_NOFOLLOW makes a symbolic link in the file's place fail with ELOOP instead of being read
    // through. A file longer than cap is cut to it without an error, unlike in readRegularFile.
    Descriptor file = openRegular(path, error, status, O_NOFOLLOW);
    return file ? readAt(file.get(), 0, cap, bytes) : error;
}

int regularOrMissing(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // A link to a missing target also counts as missing, since stat follows links.
        return errno == ENOENT ? 0 : errno;
    }
    return notRegular(status.st_mode);
}

void flushFolder(const std::filesystem::path& folder) {
    int ignored = 0;
    // Flushing a file does not by itself make its name durable; that takes an fsync of the folder
    // that holds the entry. No failure reaches the caller.
    Descriptor directory = openFile(folder, O_RDONLY | O_DIRECTORY | O_NONBLOCK, ignored);
    if (directory) {
        ::fsync(directory.get());  // best effort: some file systems refuse it on folders
    }
}

FileState fileState(const std::filesystem::path& path) {
    struct stat status {};
    FileState state;
    // Any failure of stat, not only a missing file, returns the default state, and the reason is
    // lost.
    if (::stat(path.c_str(), &status) != 0) {
        return state;
    }
    state.exists = true;
    state.folder = S_ISDIR(status.st_mode);
    state.regular = S_ISREG(status.st_mode);
    // Drops the file type bits and keeps the permissions with setuid, setgid and sticky: 0100644
    // becomes 0644.
    state.permissions = status.st_mode & 07777;
    state.names = status.st_nlink;
    state.device = status.st_dev;
    state.number = status.st_ino;
    return state;
}

bool sameFile(const FileState& a, const FileState& b) {
    // Inode numbers are unique only within one device, so both must match. Two hard links to one
    // file are the same; two missing files are not.
    return a.exists && b.exists && a.device == b.device && a.number == b.number;
}

int appendDurably(const std::filesystem::path& path, const std::string& bytes) {
    int error = 0;
    // Asked before the open, because O_CREAT may make the file and a failed append must remove
    // only a file that was not there before.
    const bool existed = fileState(path).exists;
    Descriptor file = openFile(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY, error);
    if (!file) {
        const int what = error == ENXIO ? regularOrMissing(path) : 0;
        return what != 0 ? what : error;
    }
    struct stat before {};
    if (::fstat(file.get(), &before) != 0) {
        return errno;
    }
    if (const int what = notRegular(before.st_mode); what != 0) {
        return what;
    }
    // Back to blocking writes: a regular file's write is whole or fails.
    ::fcntl(file.get(), F_SETFL, O_APPEND);
    error = writeAll(file.get(), bytes);
    if (error == 0) {
        error = flushToDisk(file.get());
    }
    // Takes back a partial append: if the journal had 500 bytes and 20 of 50 were written before
    // the disk filled, it is cut to 500 again. The cut is flushed too, and the first error is
    // still the one returned.
    if (error != 0 && ::ftruncate(file.get(), before.st_size) == 0) {
        flushToDisk(file.get());
    }
    const int closeError = file.close();
    error = error != 0 ? error : closeError;
    if (error != 0 && !existed) {
        ::unlink(path.c_str());
    }
    return error;
}

int writeNewFile(const std::filesystem::path& path, const std::string& bytes) {
    int error = 0;
    // O_EXCL refuses a name already taken, with EEXIST, so the unlink after a failure concerns a
    // file that this call created.
    Descriptor file = openFile(path, O_WRONLY | O_CREAT | O_EXCL, error);
    if (!file) {
        return error;
    }
    error = writeAll(file.get(), bytes);
    if (error == 0) {
        error = flushToDisk(file.get());
    }
    const int closeError = file.close();
    error = error != 0 ? error : closeError;
    if (error != 0) {
        ::unlink(path.c_str());
    }
    return error;
}

// Keeps the same inode, so hard links and permissions survive, and a missing file is an error
// rather than created. Once the file is cut its old content is gone and a failed write does not
// bring it back, so a caller that may need it must keep a copy.
int rewriteInPlace(const std::filesystem::path& path, const std::string& bytes) {
    int error = 0;
    // Opened without cutting it first, so that only a regular file is ever cut.
    Descriptor file = openFile(path, O_WRONLY | O_NONBLOCK | O_NOCTTY, error);
    if (!file) {
        return error;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return errno;
    }
    if (const int what = notRegular(status.st_mode); what != 0) {
        return what;
    }
    ::fcntl(file.get(), F_SETFL, 0);
    if (::ftruncate(file.get(), 0) != 0) {
        return errno;
    }
    error = writeAll(file.get(), bytes);
    if (error == 0) {
        error = flushToDisk(file.get());
    }
    const int closeError = file.close();
    return error != 0 ? error : closeError;
}

int checkWritable(const std::filesystem::path& path) {
    int error = 0;
    // Opening is the whole test: without O_CREAT or O_TRUNC nothing is created or changed, and the
    // descriptor closes on return.
    const Descriptor probe = openFile(path, O_WRONLY | O_NONBLOCK, error);
    return error;
}

int makeFolder(const std::filesystem::path& path) {
    // Parent folders are not created, and a name already there gives EEXIST. The process's umask
    // narrows 0777.
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int makeHardLink(const std::filesystem::path& existing, const std::filesystem::path& newName) {
    return ::link(existing.c_str(), newName.c_str()) == 0 ? 0 : errno;
}

int renameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    // An existing file at the new name is replaced in one step, so readers see the old one or the
    // new one. Both paths must be on one file system, else EXDEV.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int setPermissions(const std::filesystem::path& path, unsigned permissions) {
    // chmod follows a symbolic link and, unlike creation, ignores the umask, so the bits in
    // FileState::permissions can be put back exactly.
    return ::chmod(path.c_str(), static_cast<mode_t>(permissions)) == 0 ? 0 : errno;
}

}  // namespace quiz
