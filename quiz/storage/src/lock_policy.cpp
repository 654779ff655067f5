// The rules of the journal's lock, the same on every system. The lock is a file beside the
// guarded one that only one trainer can create; of trainers on several computers sharing one
// folder only one gets it. The file names its owner (computer, boot, process and its start), so
// that a lock left by a trainer that died is taken over: at once when the owner was a process
// of this computer that is gone, or this very process when no lock of it holds the file (its
// removal failed), otherwise when the same record has stayed unchanged for staleAfter, far
// longer than any append takes; a live owner keeps changing its record while it holds the lock.
// A folder that keeps refusing new files falls back to a record lock on the guarded file.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "quiz/storage/file_lock.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/lock_system.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"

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
// whose share answers more slowly does not keep losing to the others: with pauses that grew
// with the wait (up to 3 ms, then 12 ms) such a trainer starved for its whole wait over sshfs.
class BackOff {
  public:
    std::chrono::microseconds next(int attempt) {
        const unsigned upTo = attempt < 5 ? 8 : attempt < 50 ? 4 : 1;
        return std::chrono::microseconds(500 + random_() % (std::uint64_t{upTo} * 1000));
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

// What one try at the lock came to.
enum class Tried {
    Taken,    // a lock file of this process, or the record lock
    Refused,  // with the reason
    AtOnce,   // try again now
    Later,    // try again after the back-off
};

// One take of the lock: what it holds once taken, and what it has seen on the way.
class Taking {
  public:
    Taking(LockSystem& system, const std::filesystem::path& guarded, const LockTiming& timing,
           std::string& reason)
        : system_(system),
          guarded_(guarded),
          lockFile_(FileLock::lockFileOf(guarded)),
          timing_(timing),
          reason_(reason),
          deadline_(system.now() + timing.giveUpAfter),
          self_(system.thisProcess()),
          record_(recordOf(self_)),
          watch_(system.now()) {}

    Tried tryOnce() {
        auto claim = std::make_unique<OwnLockClaim>(lockFile_);
        int error = 0;
        held = system_.createLockFile(lockFile_, record_, error);
        if (held) {
            this->claim = std::move(claim);
            return Tried::Taken;
        }
        claim.reset();
        if (isFull(error)) {
            return refused(cannotCreate(lockFile_, error));
        }
        // An SFTP server answers an exclusive create of an existing file with a general
        // failure, which sshfs gives as EPERM, and a network share may give a passing error:
        // refused while the lock file is there means busy. Only a folder that keeps refusing
        // with no lock file in it is taken as not writable.
        std::string owner;
        const int readError = system_.readLockFile(lockFile_, owner);
        if (readError == ENOENT && error != EEXIST) {
            return afterRefusal(error);
        }
        refusals_ = 0;
        return whileThere(readError, owner);
    }

    const std::string& record() const { return record_; }

    std::unique_ptr<HeldLock> held;
    std::unique_ptr<OwnLockClaim> claim;  // for a lock file

  private:
    Tried refused(std::string reason) {
        reason_ = std::move(reason);
        return Tried::Refused;
    }

    Tried afterRefusal(int error) {
        if (++refusals_ < 4) {
            system_.pause(std::chrono::milliseconds(refusals_));
            return Tried::AtOnce;
        }
        if (!isRefusedWrite(error)) {
            return refused(cannotCreate(lockFile_, error));
        }
        held = recordLock(system_, guarded_, timing_, error, reason_);
        return held ? Tried::Taken : Tried::Refused;
    }

    // The lock file was there when the create failed; readError and owner say what it holds.
    Tried whileThere(int readError, const std::string& owner) {
        const auto now = system_.now();
        if (readError == ENOENT && now < deadline_) {
            return Tried::AtOnce;  // released in between
        }
        const auto unchanged = watch_.unchangedFor(owner, now);
        if (isDeadOwners(system_, lockFile_, readError, owner, unchanged, self_, timing_) &&
            system_.breakLockFile(lockFile_, owner)) {
            return Tried::AtOnce;
        }
        if (now >= deadline_) {
            return refused(isNoOnesLock(readError) ? cannotRemove(lockFile_)
                                                   : heldTooLong(lockFile_, timing_));
        }
        return Tried::Later;
    }

    LockSystem& system_;
    const std::filesystem::path& guarded_;
    const std::filesystem::path lockFile_;
    const LockTiming& timing_;
    std::string& reason_;
    const Clock::time_point deadline_;
    const LockOwner self_;
    const std::string record_;
    RecordWatch watch_;
    int refusals_ = 0;
};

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
    Taking taking(system, guarded, timing, reason);
    BackOff backOff;
    for (int attempt = 0;; ++attempt) {
        switch (taking.tryOnce()) {
            case Tried::Refused:
                return nullptr;
            case Tried::AtOnce:
                break;
            case Tried::Later:
                system.pause(backOff.next(attempt));
                break;
            case Tried::Taken:
                std::unique_ptr<FileLock> lock(
                    new FileLock(std::move(taking.held), std::move(taking.claim)));
                if (lock->claim_) {  // a lock file, whose record its owner keeps changing
                    lock->refresher_ = std::make_unique<LockRefresher>(
                        LockRefresher::periodFor(timing.staleAfter),
                        [file = lock->held_.get(), record = taking.record()](unsigned beat) {
                            file->rewrite(refreshedOwner(record, beat));
                        });
                }
                return lock;
        }
    }
}

}  // namespace quiz
