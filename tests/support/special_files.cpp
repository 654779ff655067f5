/*
 * Creates unusual file-system entries, such as pipes, devices, sockets, looping links and huge
 * sparse files, and describes folders so that changes can be found. makeSpecialFile reports its
 * outcome as text: empty for success, otherwise the reason, taken from errno after system calls
 * and from an error code after library calls. Comparing a folderSnapshot from before an action
 * with one from after shows what was added, removed or altered.
 */
#include "special_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "quiz/text/file_path.h"

namespace testolet::testing {
namespace {

namespace fs = std::filesystem;

// Call this directly after the failed call, because any later call may overwrite errno.
std::string systemFailure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

std::string makeSocket(const fs::path& path) {
    std::error_code error;
    const fs::path before = fs::current_path(error);
    // The working directory belongs to the whole process, so other threads must not rely on
    // relative paths until it is restored below.
    fs::current_path(path.parent_path(), error);  // a short name for sun_path
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.filename().string();
    // The structure starts zeroed and at most its size less one is copied, so the name always ends
    // in a zero byte.
    std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
    const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The text is taken before the descriptor is closed, which could change errno. The socket's
    // entry stays in the folder after the close.
    const std::string failure = bound == 0 ? std::string() : systemFailure("bind");
    ::close(fd);
    fs::current_path(before, error);
    return failure;
}

}  // namespace

std::string labelOf(SpecialFile special) {
    switch (special) {
        case SpecialFile::Fifo:
            return "FIFO";
        case SpecialFile::LinkToDevZero:
            return "link to /dev/zero";
        case SpecialFile::LinkToDevNull:
            return "link to /dev/null";
        case SpecialFile::Device:
            return "device";
        case SpecialFile::Socket:
            return "socket";
        case SpecialFile::Folder:
            return "folder";
        case SpecialFile::DanglingLink:
            return "dangling link";
        case SpecialFile::LinkOut:
            return "link out of the folder";
        case SpecialFile::LinkToFolderOut:
            return "link to a folder outside";
        case SpecialFile::LinkLoop:
            return "link loop";
        case SpecialFile::HardLink:
            return "hard link";
        case SpecialFile::Sparse:
            return "2 GB sparse file";
    }
    return {};
}

// For the hard link, victim must already hold secret.txt and lie on the same file system; symbolic
// links can be made without an existing target.
std::string makeSpecialFile(SpecialFile special, const fs::path& path, const fs::path& victim) {
    std::error_code error;
    switch (special) {
        case SpecialFile::Fifo:
            return ::mkfifo(path.c_str(), 0666) == 0 ? "" : systemFailure("mkfifo");
        case SpecialFile::LinkToDevZero:
            fs::create_symlink("/dev/zero", path, error);
            break;
        case SpecialFile::LinkToDevNull:
            fs::create_symlink("/dev/null", path, error);
            break;
        // On Linux, character device 1, 5 is the same as /dev/zero, so reading it never reaches an
        // end.
        case SpecialFile::Device:
            // The tests run as root, here and in CI.
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0
                       ? ""
                       : systemFailure("mknod");
        case SpecialFile::Socket:
            return makeSocket(path);
        case SpecialFile::Folder:
            fs::create_directory(path, error);
            break;
        case SpecialFile::DanglingLink:
            fs::create_symlink(victim / "нет такого файла", path, error);
            break;
        case SpecialFile::LinkOut:
            fs::create_symlink(victim / "secret.txt", path, error);
            break;
        case SpecialFile::LinkToFolderOut:
            fs::create_symlink(victim, path, error);
            break;
        case SpecialFile::LinkLoop: {
            // For a path x, x points to x.loop and x.loop back to x. Both targets are bare names,
            // resolved in the folder that holds the links.
            fs::path other = path;
            other += ".loop";
            fs::create_symlink(other.filename(), path, error);
            if (!error) {
                fs::create_symlink(path.filename(), other, error);
            }
            break;
        }
        case SpecialFile::HardLink:
            fs::create_hard_link(victim / "secret.txt", path, error);
            break;
        case SpecialFile::Sparse: {
            // O_EXCL makes this fail if the entry already exists, instead of growing someone
            // else's file.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd < 0) {
                return systemFailure("open");
            }
            // The size becomes 2 147 483 648 bytes without any data being written. The shift is
            // done in off_t because the result does not fit a 32-bit int.
            const bool grown = ::ftruncate(fd, off_t{2} << 30) == 0;
            ::close(fd);
            return grown ? "" : systemFailure("ftruncate");
        }
    }
    return error ? error.message() : "";
}

std::map<std::string, std::string> folderSnapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        // The status is that of the link itself, so links are recorded by their target text and
        // dangling ones cause no error. The iterator does not enter linked folders either.
        const fs::file_status status = fs::symlink_status(item.path());
        std::string facts = std::to_string(static_cast<int>(status.type()));
        if (fs::is_symlink(status)) {
            facts += " → " + quiz::textOf(fs::read_symlink(item.path()));
        } else if (fs::is_regular_file(status) && fs::file_size(item.path()) < (1u << 20)) {
            std::ifstream in(item.path(), std::ios::binary);
            facts += " " + std::string(std::istreambuf_iterator<char>(in), {});
        } else if (fs::is_regular_file(status)) {
            // From 1 MiB up only the size is kept, so a sparse file is not read into memory; a
            // change that leaves the size alone does not show.
            facts += " size " + std::to_string(fs::file_size(item.path()));
        }
        files[quiz::textOf(item.path().lexically_relative(folder))] = facts;
    }
    return files;
}

}  // namespace testolet::testing
