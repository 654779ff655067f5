/*
 * Wraps the POSIX file calls so that errors come back as errno values, with 0 for success;
 * reasonOf turns such a value into a Russian message for the user. Files are opened through
 * openFile, whose Descriptor closes them on every way out. Opening, reading and writing start
 * again when a signal interrupts them, so callers do not meet EINTR from those steps.
 */
#include "posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <system_error>

namespace quiz {

// The result of close() is lost here, so code that must learn of an error reported only at closing
// has to call close() itself first.
Descriptor::~Descriptor() {
    close();
}

int Descriptor::close() {
    if (fd_ < 0) {
        return 0;
    }
    const int result = ::close(release());
    // EINTR counts as closed: on Linux the descriptor is already gone by then, and a second close
    // could hit the same number just given to another thread.
    return result == 0 || errno == EINTR ? 0 : errno;
}

Descriptor openFile(const std::filesystem::path& path, int flags, int& errorOut, int mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    errorOut = fd < 0 ? errno : 0;
    return Descriptor(fd);
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A write that keeps taking nothing would otherwise loop here forever.
        if (written == 0) {
            return EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int flushToDisk(int fd) {
    if (::fsync(fd) == 0) {
        return 0;
    }
    // These three say that this file cannot be flushed at all, so they pass as success; EIO and
    // the rest are reported.
    return errno == EINVAL || errno == EROFS || errno == ENOTSUP ? 0 : errno;
}

int readRegularFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    int error = 0;
    // O_NONBLOCK keeps the open from waiting for a writer when a FIFO stands at the path; its kind
    // is then read from the open descriptor.
    Descriptor file = openFile(path, O_RDONLY | O_NONBLOCK, error);
    if (!file) {
        return error;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return errno;
    }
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

std::string reasonOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "нет права на запись";
        case EROFS:
            return "диск открыт только для чтения";
        case ENOSPC:
        case EDQUOT:
            return "на диске нет места";
        case EFBIG:
            return "файл слишком велик";
        case EISDIR:
            return "на месте файла находится папка";
        case ENOENT:
        case ENOTDIR:
            return "папка не найдена";
        default:
            return std::generic_category().message(error);
    }
}

// The process number separates running processes, the seed and ticks a later process with the same
// number, and the counter two calls within one tick.
std::string uniqueWord() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::to_string(::getpid()) + "-" + std::to_string(seed) + "-" + std::to_string(ticks) +
           "-" + std::to_string(counter++);
}

}  // namespace quiz
