// The rules of the journal's lock, the same on every system. The lock is a file beside the
// guarded one that only one trainer can create; of trainers on several computers sharing one
// folder only one gets it. The file names its owner (computer, boot, process and its start), so
// that a lock left by a trainer that died is taken over: at once when the owner was a process
// of this computer that is gone, or this very process when no lock of it holds the file (its
// removal failed), otherwise when the same record has stayed unchanged for staleAfter, far
// longer than any append takes; a live owner keeps changing its record while it holds the lock.
// A folder that keeps refusing new files falls back to a record lock on the guarded file.
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "file_lock.h"
#include "file_system.h"
#include "lock_system.h"
#include "quiz/file_path.h"
#include "quiz/text_file.h"

namespace quiz {
namespace {

using namespace std::chrono_literals;
using Clock = LockSystem::Clock;

std::string recordOf(const LockOwner& owner) {
    return "host " + owner.host + "\nboot " + owner.boot + "\npid " + std::to_string(owner.pid) +
           "\nstart " + owner.start + "\nword " + uniqueWord() + "\n";
}

LockOwner ownerIn(const std::string& record) {
    LockOwner owner;
    std::istringstream lines(record);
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
// boot (of this computer, every process of an earlier boot is gone), no process, or a process
// the system says cannot be it is dead: a real owner always names itself rightly.
Liveness livenessOf(LockSystem& system, const LockOwner& owner, const LockOwner& self) {
    if (owner.host != self.host || self.host.empty() || self.boot.empty()) {
        return Liveness::Unknown;
    }
    if (owner.boot != self.boot || owner.pid <= 0) {
        return Liveness::Gone;
    }
    return system.mayBeAlive(owner) ? Liveness::Alive : Liveness::Gone;
}

bool namesThisProcess(const LockOwner& owner, const LockOwner& self) {
    return !self.host.empty() && !self.boot.empty() && owner.host == self.host &&
           owner.boot == self.boot && owner.pid == self.pid && owner.start == self.start;
}

// Every owner makes its lock file a regular file of its own: a link, a FIFO, a folder or a
// device in that place is no one's lock.
bool isNoOnesLock(int readError) {
    return readError == ELOOP || readError == EISDIR || readError == kFifoInPlace ||
           readError == kDeviceInPlace || readError == kSocketInPlace || readError == kOtherInPlace;
}

// A disk that is full refuses the lock file however long one waits.
bool isFull(int error) {
#ifdef EDQUOT
    if (error == EDQUOT) {
        return true;
    }
#endif
    return error == EFBIG || error == ENOSPC;
}

bool isRefusedWrite(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

std::string cannotCreate(const std::filesystem::path& lockFile, int error) {
    return "не удаётся создать файл блокировки " + inQuotes(textOf(lockFile.filename())) + ": " +
           reasonOf(error);
}

std::string heldTooLong(const std::filesystem::path& lockFile, const LockTiming& timing) {
    const auto seconds = (timing.giveUpAfter.count() + 999) / 1000;
    return "его держит другой тренажёр дольше " + std::to_string(seconds) + " с (файл блокировки " +
           inQuotes(textOf(lockFile.filename())) + ")";
}

// Something that is no lock file in its place, in a folder where this user may not remove it.
std::string cannotRemove(const std::filesystem::path& lockFile) {
    return "на месте файла блокировки " + inQuotes(textOf(lockFile.filename())) +
           " находится не обычный файл, и убрать его не удаётся";
}

// Waiters spread out, and the longer one has waited the more often it tries, so that a trainer
// whose share answers more slowly does not keep losing to the others.
class BackOff {
  public:
    std::chrono::microseconds next(int attempt) {
        const unsigned upTo = attempt < 5 ? 8 : attempt < 50 ? 4 : 1;
        return std::chrono::microseconds(500 + random_() % (upTo * 1000));
    }

  private:
    std::minstd_rand random_{std::random_device{}()};
};

// How long the lock file has said the same, by this waiter's clock: an owner that cannot be
// looked at is judged by it.
class RecordWatch {
  public:
    explicit RecordWatch(Clock::time_point start) : since_(start) {}
    Clock::duration unchangedFor(const std::string& record, Clock::time_point now) {
        if (record != last_) {
            last_ = record;
            since_ = now;
        }
        return now - since_;
    }

  private:
    std::string last_;
    Clock::time_point since_;
};

// Whether the lock file read with readError and saying record is no one's lock or a dead
// owner's, which may be broken.
bool isDeadOwners(LockSystem& system, const std::filesystem::path& lockFile, int readError,
                  const std::string& record, Clock::duration unchanged, const LockOwner& self,
                  const LockTiming& timing) {
    if (isNoOnesLock(readError)) {
        return true;
    }
    const LockOwner named = ownerIn(record);
    const Liveness liveness = livenessOf(system, named, self);
    // This process's own record in a lock it does not hold: left when removing it failed.
    if (liveness == Liveness::Gone ||
        OwnLockClaim::leftByThisProcess(lockFile, namesThisProcess(named, self))) {
        return true;
    }
    // A lock file stays empty only between its creation and its owner's one write. One that is
    // still empty after the stale time belongs to a trainer killed in between, whoever waits.
    if (record.empty()) {
        const auto age = system.lockFileAge(lockFile);
        if (age && *age >= timing.staleAfter) {
            return true;
        }
    }
    return liveness == Liveness::Unknown && unchanged >= timing.staleAfter;
}

// Holds the record lock on guarded once no other process holds it, waiting at most giveUpAfter.
std::unique_ptr<HeldLock> recordLock(LockSystem& system, const std::filesystem::path& guarded,
                                     const LockTiming& timing, int lockFileError,
                                     std::string& reason) {
    int error = 0;
    std::unique_ptr<RecordLock> file = system.openForRecordLock(guarded, error);
    if (!file) {
        reason = reasonOf(error == ENOENT ? lockFileError : error);
        return nullptr;
    }
    const auto deadline = system.now() + timing.giveUpAfter;
    while ((error = file->tryLock()) != 0) {
        if ((error != EAGAIN && error != EINTR) || system.now() > deadline) {
            reason = error == EAGAIN ? "журнал занят другим тренажёром" : reasonOf(error);
            return nullptr;
        }
        system.pause(2ms);
    }
    return file;
}

}  // namespace

void LockSystem::pause(std::chrono::microseconds length) {
    std::this_thread::sleep_for(length);
}

FileLock::FileLock(std::unique_ptr<HeldLock> held, std::unique_ptr<OwnLockClaim> claim)
    : claim_(std::move(claim)), held_(std::move(held)) {}

FileLock::~FileLock() {
    refresher_.reset();
    held_.reset();
}

std::unique_ptr<FileLock> FileLock::take(const std::filesystem::path& guarded,
                                         const LockTiming& timing, std::string& reason) {
    return take(systemLocks(), guarded, timing, reason);
}

std::unique_ptr<FileLock> FileLock::take(LockSystem& system, const std::filesystem::path& guarded,
                                         const LockTiming& timing, std::string& reason) {
    const std::filesystem::path lockFile = lockFileOf(guarded);
    const auto deadline = system.now() + timing.giveUpAfter;
    const LockOwner self = system.thisProcess();
    const std::string record = recordOf(self);
    BackOff backOff;
    RecordWatch watch(system.now());
    int refusals = 0;
    for (int attempt = 0;; ++attempt) {
        auto claim = std::make_unique<OwnLockClaim>(lockFile);
        int error = 0;
        if (std::unique_ptr<HeldLock> held = system.createLockFile(lockFile, record, error)) {
            std::unique_ptr<FileLock> lock(new FileLock(std::move(held), std::move(claim)));
            lock->refresher_ =
                std::make_unique<LockRefresher>(LockRefresher::periodFor(timing.staleAfter),
                                                [file = lock->held_.get(), record](unsigned beat) {
                                                    file->rewrite(refreshedOwner(record, beat));
                                                });
            return lock;
        }
        claim.reset();
        if (isFull(error)) {
            reason = cannotCreate(lockFile, error);
            return nullptr;
        }
        // An SFTP server answers an exclusive create of an existing file with a general
        // failure, which sshfs gives as EPERM, and a network share may give a passing error:
        // refused while the lock file is there means busy. Only a folder that keeps refusing
        // with no lock file in it is taken as not writable.
        std::string owner;
        const int readError = system.readLockFile(lockFile, owner);
        const bool lockFileThere = readError != ENOENT;
        if (error != EEXIST && !lockFileThere) {
            if (++refusals < 4) {
                system.pause(std::chrono::milliseconds(refusals));
                continue;
            }
            if (!isRefusedWrite(error)) {
                reason = cannotCreate(lockFile, error);
                return nullptr;
            }
            std::unique_ptr<HeldLock> held = recordLock(system, guarded, timing, error, reason);
            return held ? std::unique_ptr<FileLock>(new FileLock(std::move(held), nullptr))
                        : nullptr;
        }
        refusals = 0;
        const auto now = system.now();
        if (!lockFileThere && now < deadline) {
            continue;  // released in between
        }
        const auto unchanged = watch.unchangedFor(owner, now);
        if (isDeadOwners(system, lockFile, readError, owner, unchanged, self, timing) &&
            system.breakLockFile(lockFile, owner)) {
            continue;
        }
        if (now >= deadline) {
            reason =
                isNoOnesLock(readError) ? cannotRemove(lockFile) : heldTooLong(lockFile, timing);
            return nullptr;
        }
        system.pause(backOff.next(attempt));
    }
}

}  // namespace quiz
