/*
 * Wraps POSIX open, write, fsync and close so that failures come back as errno values, with 0 for
 * success. An interrupted open or write is repeated, an interrupted close is not.
 */
#include "quiz/storage/posix_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quiz {

Descriptor::~Descriptor() {
    close();
}

int Descriptor::close() {
    if (fd_ < 0) {
        return 0;
    }
    const int result = ::close(release());
    // After EINTR the descriptor's state is unspecified, and a second close could hit a number
    // already reused by another thread.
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
        // Without this exit a write that makes no progress would loop forever.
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
    // These codes mean that the target does not support syncing, so they count as success.
    return errno == EINVAL || errno == EROFS || errno == ENOTSUP ? 0 : errno;
}

}  // namespace quiz
