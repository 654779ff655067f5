// The POSIX form of FileLock. The lock is a file beside the guarded one, created with
// O_CREAT|O_EXCL: local disks, NFS, SMB and SFTP servers create such a file atomically, so of
// trainers on several computers sharing one folder only one gets it. The file names its owner
// (computer, boot, process and its start), so that a lock left by a trainer that died is taken
// over: at once when the owner was a process on this computer that is gone, or this very process
// when no lock of it holds the file (its removal failed), otherwise when the same owner has held
// it unchanged for staleAfter, far longer than any append takes.
#include "quiz/storage/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "quiz/storage/file_limits.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/posix_descriptor.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

using Clock = std::chrono::steady_clock;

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

struct Owner {
    std::string host;
    std::string boot;
    long pid = 0;
    std::string start;
};

// Computed again in a child after fork(), which inherits the parent's copy.
const Owner& thisProcess() {
    static Owner owner{hostName(), firstLineOf("/proc/sys/kernel/random/boot_id"), 0, {}};
    if (owner.pid != static_cast<long>(::getpid())) {
        owner.pid = ::getpid();
        owner.start = processStart(owner.pid);
    }
    return owner;
}

std::string ownerText() {
    const Owner& self = thisProcess();
    return "host " + self.host + "\nboot " + self.boot + "\npid " + std::to_string(self.pid) +
           "\nstart " + self.start + "\nword " + uniqueWord() + "\n";
}

Owner parseOwner(const std::string& text) {
    Owner owner;
    std::istringstream lines(text);
    std::string key;
    while (lines >> key) {
        std::string value;
        std::getline(lines >> std::ws, value);
        if (key == "host") {
            owner.host = value;
        } else if (key == "boot") {
            owner.boot = value;
        } else if (key == "pid") {
            owner.pid = std::atol(value.c_str());
        } else if (key == "start") {
            owner.start = value;
        }
    }
    return owner;
}

enum class Liveness { Alive, Gone, Unknown };

// Only a process of this computer can be looked at. One that names this computer with another
// boot (of this computer, every process of an earlier boot is gone), no process, or a live
// process that started at another time is dead: a real owner always names itself rightly.
Liveness livenessOf(const std::string& ownerBytes) {
    const Owner owner = parseOwner(ownerBytes);
    const Owner& self = thisProcess();
    if (owner.host != self.host || self.host.empty() || self.boot.empty()) {
        return Liveness::Unknown;
    }
    if (owner.boot != self.boot || owner.pid <= 0) {
        return Liveness::Gone;
    }
    const bool exists = ::kill(static_cast<pid_t>(owner.pid), 0) == 0 || errno == EPERM;
    return exists && processStart(owner.pid) == owner.start ? Liveness::Alive : Liveness::Gone;
}

// Whether a record names this very process: its computer and boot, its pid and its start.
bool namesThisProcess(const std::string& ownerBytes) {
    const Owner owner = parseOwner(ownerBytes);
    const Owner& self = thisProcess();
    return !self.host.empty() && !self.boot.empty() && owner.host == self.host &&
           owner.boot == self.boot && owner.pid == self.pid && owner.start == self.start;
}

// Removes a dead owner's lock. It is first moved aside under a name of its own, so that of two
// trainers that judge it dead at once only one removes it; if what was moved is no longer the
// dead owner's lock (a new owner took the name in between), it is put back.
void breakLock(const std::filesystem::path& lockFile, const std::string& deadOwner) {
    std::filesystem::path aside = lockFile;
    aside += kLockStaleSuffix + uniqueWord();
    if (::rename(lockFile.c_str(), aside.c_str()) != 0) {
        return;  // another trainer moved it first
    }
    std::string moved;
    readOwnFile(aside, moved, kMaxLockOwnerBytes);
    if (moved != deadOwner) {
        ::rename(aside.c_str(), lockFile.c_str());
        return;
    }
    if (::unlink(aside.c_str()) != 0) {
        ::rmdir(aside.c_str());  // a folder that stood in the lock file's place
    }
}

// A folder that does not let this user create files (a class folder the teacher opened only
// for the journal) cannot hold a lock file: the journal itself then carries a record lock,
// which serialises trainers on this computer and on NFS.
// Returns the descriptor that holds the record lock, or -1 with the reason.
int recordLock(const std::filesystem::path& guarded, const LockTiming& timing, int lockFileError,
               std::string& reason) {
    int error = 0;
    // Never waits in open for a FIFO's reader: only a regular file carries the lock.
    Descriptor file = openFile(guarded, O_WRONLY | O_NONBLOCK | O_NOCTTY, error);
    if (!file) {
        // A FIFO without a reader refuses a write that would not wait: named as what it is.
        const int what = error == ENXIO ? regularOrMissing(guarded) : 0;
        reason = reasonOf(error == ENOENT ? lockFileError : what != 0 ? what : error);
        return -1;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) == 0 && !S_ISREG(status.st_mode)) {
        reason = reasonOf(regularOrMissing(guarded));
        return -1;
    }
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    const auto deadline = Clock::now() + timing.giveUpAfter;
    while (::fcntl(file.get(), F_OFD_SETLK, &region) != 0) {
        if ((errno != EAGAIN && errno != EACCES && errno != EINTR) || Clock::now() > deadline) {
            reason = errno == EAGAIN || errno == EACCES ? "журнал занят другим тренажёром"
                                                        : reasonOf(errno);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return file.release();
}

struct FileIdentity {
    dev_t device = 0;
    ino_t number = 0;
};

// Creates the lock file with O_CREAT|O_EXCL and writes the owner's name into it in one write.
int createLockFile(const std::filesystem::path& lockFile, const std::string& owner,
                   FileIdentity& identity) {
    int error = 0;
    Descriptor file = openFile(lockFile, O_WRONLY | O_CREAT | O_EXCL, error, 0644);
    if (!file) {
        return error;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) == 0) {
        identity = {status.st_dev, status.st_ino};
    }
    error = writeAll(file.get(), owner);
    const int closeError = file.close();
    error = error != 0 ? error : closeError;
    if (error != 0) {
        ::unlink(lockFile.c_str());
    }
    return error;
}

// Rewrites the owner's record in the lock file this owner created; a file that took its name
// since (the lock broken, another owner's) is left alone.
void refreshLockFile(const std::filesystem::path& lockFile, const FileIdentity& identity,
                     const std::string& owner) {
    int error = 0;
    Descriptor file = openFile(lockFile, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, error);
    struct stat status {};
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_dev != identity.device || status.st_ino != identity.number) {
        return;
    }
    const auto length = static_cast<off_t>(owner.size());
    if (::pwrite(file.get(), owner.data(), owner.size(), 0) == static_cast<ssize_t>(length)) {
        ::ftruncate(file.get(), length);
    }
}

// A lock file stays empty only between its creation and its owner's one write. One that is
// still empty after the stale time belongs to a trainer killed in between, whoever waits.
bool leftEmpty(const std::filesystem::path& lockFile, const std::string& owner,
               const LockTiming& timing) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(lockFile, error);
    return owner.empty() && !error &&
           std::filesystem::file_time_type::clock::now() - written >= timing.staleAfter;
}

}  // namespace

std::unique_ptr<FileLock> FileLock::take(const std::filesystem::path& guarded,
                                         const LockTiming& timing, std::string& reason) {
    const std::filesystem::path lockFile = lockFileOf(guarded);
    const auto deadline = Clock::now() + timing.giveUpAfter;
    std::minstd_rand pause(std::random_device{}());
    const std::string self = ownerText();
    int refusals = 0;
    std::string lastOwner;
    auto lastOwnerSince = Clock::now();
    for (int attempt = 0;; ++attempt) {
        FileIdentity identity;
        auto claim = std::make_unique<OwnLockClaim>(lockFile);
        int error = createLockFile(lockFile, self, identity);
        if (error == 0) {
            std::unique_ptr<FileLock> lock(new FileLock(lockFile, -1));
            lock->claim_ = std::move(claim);
            lock->refresher_ = std::make_unique<LockRefresher>(
                LockRefresher::periodFor(timing.staleAfter),
                [lockFile, identity, self](unsigned beat) {
                    refreshLockFile(lockFile, identity, refreshedOwner(self, beat));
                });
            return lock;
        }
        claim.reset();
        if (error == EFBIG || error == ENOSPC || error == EDQUOT) {
            reason = "не удаётся создать файл блокировки " + inQuotes(textOf(lockFile.filename())) +
                     ": " + reasonOf(error);
            return nullptr;
        }
        // An SFTP server answers an exclusive create of an existing file with a general
        // failure, which sshfs gives as EPERM, and a network share may give a passing error:
        // refused while the lock file is there means busy. Only a folder that keeps refusing
        // with no lock file in it is taken as not writable.
        std::string owner;
        const int readError = readOwnFile(lockFile, owner, kMaxLockOwnerBytes);
        const bool lockFileThere = readError != ENOENT;
        if (error != EEXIST && !lockFileThere) {
            if (++refusals < 4) {
                std::this_thread::sleep_for(std::chrono::milliseconds(refusals));
                continue;
            }
            if (error == EACCES || error == EPERM || error == EROFS) {
                const int descriptor = recordLock(guarded, timing, error, reason);
                return descriptor < 0 ? nullptr
                                      : std::unique_ptr<FileLock>(new FileLock({}, descriptor));
            }
            reason = "не удаётся создать файл блокировки " + inQuotes(textOf(lockFile.filename())) +
                     ": " + reasonOf(error);
            return nullptr;
        }
        refusals = 0;
        const auto now = Clock::now();
        if (!lockFileThere && now < deadline) {
            continue;  // released in between
        }
        if (owner != lastOwner) {
            lastOwner = owner;
            lastOwnerSince = now;
        }
        // Every owner makes its lock file a regular file of its own: a link, a FIFO, a folder
        // or a device in that place is no one's lock.
        const bool noOnesLock = readError == ELOOP || readError == EISDIR ||
                                readError == kFifoInPlace || readError == kDeviceInPlace ||
                                readError == kSocketInPlace || readError == kOtherInPlace;
        const Liveness liveness = livenessOf(owner);
        // This process's own record in a lock it does not hold: left when removing it failed.
        const bool leftBySelf = OwnLockClaim::leftByThisProcess(lockFile, namesThisProcess(owner));
        if (noOnesLock || liveness == Liveness::Gone || leftBySelf ||
            (liveness == Liveness::Unknown && now - lastOwnerSince >= timing.staleAfter) ||
            leftEmpty(lockFile, owner, timing)) {
            breakLock(lockFile, owner);
            continue;
        }
        if (now >= deadline) {
            const auto seconds = (timing.giveUpAfter.count() + 999) / 1000;
            reason = "его держит другой тренажёр дольше " + std::to_string(seconds) +
                     " с (файл блокировки " + inQuotes(textOf(lockFile.filename())) + ")";
            return nullptr;
        }
        // Waiters spread out, and the longer one has waited the more often it tries, so that a
        // trainer whose share answers more slowly does not keep losing to the others.
        const int upTo = attempt < 5 ? 8 : attempt < 50 ? 4 : 1;
        std::this_thread::sleep_for(std::chrono::microseconds(500 + pause() % (upTo * 1000)));
    }
}

FileLock::~FileLock() {
    refresher_.reset();
    if (descriptor_ >= 0) {
        ::close(descriptor_);  // ends the record lock
    }
    if (!lockFile_.empty()) {
        ::unlink(lockFile_.c_str());
    }
}

}  // namespace quiz
