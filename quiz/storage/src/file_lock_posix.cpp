// The POSIX form of the journal lock's system calls. The lock file is created with
// O_CREAT|O_EXCL, which local disks, NFS, SMB and SFTP servers do atomically, and the owner's
// record is written into it in one write. A process of this computer is looked up by its pid and
// its start time in /proc, so that a pid used again is not taken for the owner. A dead owner's
// lock is moved aside before it is removed, so that of two trainers that judge it dead at once
// only one removes it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>

#include "quiz/storage/file_limits.h"
#include "quiz/storage/file_lock.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/lock_system.h"
#include "quiz/storage/posix_descriptor.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

std::string firstLineOf(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The start time of a process in clock ticks since boot, or empty when it is gone.
std::string processStart(long pid) {
    const std::string stat = firstLineOf(("/proc/" + std::to_string(pid) + "/stat").c_str());
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        return {};
    }
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {  // field 22 is starttime
    }
    return field;
}

std::string hostName() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

struct FileIdentity {
    dev_t device = 0;
    ino_t number = 0;
};

// The lock file this process created: rewritten only while it is still that file, removed when
// the lock is let go.
class PosixLockFile : public HeldLock {
  public:
    PosixLockFile(std::filesystem::path lockFile, FileIdentity identity)
        : lockFile_(std::move(lockFile)), identity_(identity) {}
    ~PosixLockFile() override { ::unlink(lockFile_.c_str()); }

    void rewrite(const std::string& record) override {
        int error = 0;
        Descriptor file = openFile(lockFile_, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, error);
        struct stat status {};
        if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_dev != identity_.device || status.st_ino != identity_.number) {
            return;
        }
        const auto length = static_cast<off_t>(record.size());
        if (::pwrite(file.get(), record.data(), record.size(), 0) == static_cast<ssize_t>(length)) {
            ::ftruncate(file.get(), length);
        }
    }

  private:
    std::filesystem::path lockFile_;
    FileIdentity identity_;
};

// An open file description's lock on the whole journal: its own for each opening, so threads
// of one process take turns as processes do; it ends when the descriptor closes.
class PosixRecordLock : public RecordLock {
  public:
    explicit PosixRecordLock(Descriptor file) : file_(std::move(file)) {}

    int tryLock() override {
        struct flock region {};
        region.l_type = F_WRLCK;
        region.l_whence = SEEK_SET;
        if (::fcntl(file_.get(), F_OFD_SETLK, &region) == 0) {
            return 0;
        }
        return errno == EACCES ? EAGAIN : errno;
    }

  private:
    Descriptor file_;
};

class PosixLocks : public LockSystem {
  public:
    std::unique_ptr<HeldLock> createLockFile(const std::filesystem::path& lockFile,
                                             const std::string& record, int& error) override {
        Descriptor file = openFile(lockFile, O_WRONLY | O_CREAT | O_EXCL, error, 0644);
        if (!file) {
            return nullptr;
        }
        FileIdentity identity;
        struct stat status {};
        if (::fstat(file.get(), &status) == 0) {
            identity = {status.st_dev, status.st_ino};
        }
        error = writeAll(file.get(), record);
        const int closeError = file.close();
        error = error != 0 ? error : closeError;
        if (error != 0) {
            ::unlink(lockFile.c_str());
            return nullptr;
        }
        return std::make_unique<PosixLockFile>(lockFile, identity);
    }

    int readLockFile(const std::filesystem::path& lockFile, std::string& record) override {
        return readOwnFile(lockFile, record, kMaxLockOwnerBytes);
    }

    std::optional<std::chrono::milliseconds> lockFileAge(
        const std::filesystem::path& lockFile) override {
        std::error_code error;
        const auto written = std::filesystem::last_write_time(lockFile, error);
        if (error) {
            return std::nullopt;
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::filesystem::file_time_type::clock::now() - written);
    }

    // If what was moved aside is no longer the dead owner's lock (a new owner took the name in
    // between), it is put back.
    bool breakLockFile(const std::filesystem::path& lockFile,
                       const std::string& deadRecord) override {
        std::filesystem::path aside = lockFile;
        aside += kLockStaleSuffix + uniqueWord();
        if (::rename(lockFile.c_str(), aside.c_str()) != 0) {
            return false;  // another trainer moved it first, or the folder may not be changed
        }
        std::string moved;
        readOwnFile(aside, moved, kMaxLockOwnerBytes);
        if (moved != deadRecord) {
            ::rename(aside.c_str(), lockFile.c_str());
            return false;
        }
        if (::unlink(aside.c_str()) != 0) {
            ::rmdir(aside.c_str());  // a folder that stood in the lock file's place
        }
        return true;
    }

    // Computed again in a child after fork(), which inherits the parent's copy.
    LockOwner thisProcess() override {
        static std::mutex mutex;
        static LockOwner self{hostName(), firstLineOf("/proc/sys/kernel/random/boot_id"), 0, {}};
        const std::lock_guard<std::mutex> guard(mutex);
        if (self.pid != static_cast<long>(::getpid())) {
            self.pid = ::getpid();
            self.start = processStart(self.pid);
        }
        return self;
    }

    bool mayBeAlive(const LockOwner& owner) override {
        const bool exists = ::kill(static_cast<pid_t>(owner.pid), 0) == 0 || errno == EPERM;
        return exists && processStart(owner.pid) == owner.start;
    }

    // A folder that does not let this user create files (a class folder the teacher opened
    // only for the journal) cannot hold a lock file: the journal itself then carries a record
    // lock, which serialises trainers on this computer and on NFS.
    std::unique_ptr<RecordLock> openForRecordLock(const std::filesystem::path& guarded,
                                                  int& error) override {
        // Never waits in open for a FIFO's reader: only a regular file carries the lock.
        Descriptor file = openFile(guarded, O_WRONLY | O_NONBLOCK | O_NOCTTY, error);
        if (!file) {
            // A FIFO without a reader refuses a write that would not wait: named as what it is.
            if (const int what = error == ENXIO ? regularOrMissing(guarded) : 0; what != 0) {
                error = what;
            }
            return nullptr;
        }
        struct stat status {};
        if (::fstat(file.get(), &status) == 0 && !S_ISREG(status.st_mode)) {
            error = regularOrMissing(guarded);
            return nullptr;
        }
        return std::make_unique<PosixRecordLock>(std::move(file));
    }
};

}  // namespace

LockSystem& systemLocks() {
    static PosixLocks locks;
    return locks;
}

}  // namespace quiz
