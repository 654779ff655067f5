// The POSIX form of the journal's file layer.
#include "file_system.h"

#include "posix_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quiz {

int readRegularFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    int error = 0;
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer.
    Descriptor file = openFile(path, O_RDONLY | O_NONBLOCK, error);
    if (!file) {
        return error;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return errno;
    }
    // A folder can be opened for reading, so it is told apart here; other things that are no
    // regular file give 0 and no bytes.
    if (S_ISDIR(status.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(status.st_mode)) {
        return 0;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void flushFolder(const std::filesystem::path& folder) {
    int ignored = 0;
    Descriptor directory = openFile(folder, O_RDONLY | O_DIRECTORY, ignored);
    if (directory) {
        ::fsync(directory.get());  // best effort: some file systems refuse it on folders
    }
}

// stat follows links, so the state is that of the target; any failure reads as a file that does
// not exist.
FileState fileState(const std::filesystem::path& path) {
    struct stat status {};
    FileState state;
    if (::stat(path.c_str(), &status) != 0) {
        return state;
    }
    state.exists = true;
    state.folder = S_ISDIR(status.st_mode);
    state.regular = S_ISREG(status.st_mode);
    state.permissions = status.st_mode & 07777;
    state.names = status.st_nlink;
    state.device = status.st_dev;
    state.number = status.st_ino;
    return state;
}

// File numbers are unique only within one device, so both must match.
bool sameFile(const FileState& a, const FileState& b) {
    return a.exists && b.exists && a.device == b.device && a.number == b.number;
}

int appendDurably(const std::filesystem::path& path, const std::string& bytes) {
    int error = 0;
    // Asked before the open, since O_CREAT makes the file and would hide whether it was there.
    const bool existed = fileState(path).exists;
    Descriptor file = openFile(path, O_WRONLY | O_APPEND | O_CREAT, error);
    if (!file) {
        return error;
    }
    struct stat before {};
    const bool regular = ::fstat(file.get(), &before) == 0 && S_ISREG(before.st_mode);
    error = writeAll(file.get(), bytes);
    if (error == 0) {
        error = flushToDisk(file.get());
    }
    // A failed append is cut back to the old size: 40 bytes of an entry added to a 500-byte
    // journal leave 500 again. This relies on the caller's lock, as an entry added by another
    // process meanwhile would be cut too.
    if (error != 0 && regular && ::ftruncate(file.get(), before.st_size) == 0) {
        flushToDisk(file.get());
    }
    const int closeError = file.close();
    // The first error is the one reported; a close error counts only when the write and flush went
    // well.
    error = error != 0 ? error : closeError;
    if (error != 0 && !existed) {
        ::unlink(path.c_str());
    }
    return error;
}

int writeNewFile(const std::filesystem::path& path, const std::string& bytes) {
    int error = 0;
    // O_EXCL fails when the name is taken, so the unlink below removes a file that this call made.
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

int rewriteInPlace(const std::filesystem::path& path, const std::string& bytes) {
    int error = 0;
    // O_TRUNC empties the file before the first write, so clearInPlace archives the old entries
    // first.
    Descriptor file = openFile(path, O_WRONLY | O_TRUNC, error);
    if (!file) {
        return error;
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
    // Neither O_CREAT nor O_TRUNC is given, so the probe leaves the file's contents alone.
    const Descriptor probe = openFile(path, O_WRONLY | O_NONBLOCK, error);
    return error;
}

int makeFolder(const std::filesystem::path& path) {
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int makeHardLink(const std::filesystem::path& existing, const std::filesystem::path& newName) {
    return ::link(existing.c_str(), newName.c_str()) == 0 ? 0 : errno;
}

int renameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename replaces an existing target in one step, so a reader finds the old or the new file;
    // across file systems it fails with EXDEV.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int setPermissions(const std::filesystem::path& path, unsigned permissions) {
    return ::chmod(path.c_str(), static_cast<mode_t>(permissions)) == 0 ? 0 : errno;
}

}  // namespace quiz
