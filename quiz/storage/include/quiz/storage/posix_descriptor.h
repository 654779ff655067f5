#pragma once

#include <filesystem>
#include <string_view>

namespace quiz {

// POSIX descriptors for the POSIX forms of the file layer and the lock. Each call returns 0 or
// an errno value.

// Owns one descriptor and closes it; close() reports the error that some network file systems
// give only then.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    int close();

  private:
    int fd_;
};

// open(2) that retries on EINTR; errorOut gets errno on failure.
Descriptor openFile(const std::filesystem::path& path, int flags, int& errorOut, int mode = 0666);
// The whole of bytes, in one write(2) unless the system takes less.
int writeAll(int fd, std::string_view bytes);
// Flushes the file's data to the disk; a file that cannot be flushed (a device) counts as done.
int flushToDisk(int fd);

}  // namespace quiz
