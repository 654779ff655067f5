#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quiz {

// The system calls that the journal's lock is made of. The rules of the lock (how long a
// trainer waits, when an owner is dead, what a refusal means, the reasons it gives) live once,
// in lock_policy.cpp; each system has a form of these calls only, in file_lock_<system>.cpp.
// Error values are errno values (a form for another system maps its errors to them).

// Who a lock file names as its owner: a process of a computer in one boot of it.
struct LockOwner {
    std::string host;
    std::string boot;
    long pid = 0;
    std::string start;  // when the process started, in the form's own words
};

// A lock that this process holds, let go when the object goes.
class HeldLock {
  public:
    virtual ~HeldLock() = default;
    // Puts record in place of the owner's record of a lock file this process created; a file
    // that took its name since (the lock broken, another owner's) is left alone. A record lock
    // has no record.
    virtual void rewrite(const std::string& record) = 0;
};

// The guarded file opened to carry a record lock, which is held once tryLock has taken it.
class RecordLock : public HeldLock {
  public:
    void rewrite(const std::string&) override {}
    // 0 once taken; EAGAIN while another holds it, EINTR to try again, else what failed.
    virtual int tryLock() = 0;
};

class LockSystem {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~LockSystem() = default;

    // Creates lockFile holding record, or fails when the name is taken (EEXIST, or what a
    // network share answers instead) or the folder refuses; on failure nothing is left there.
    virtual std::unique_ptr<HeldLock> createLockFile(const std::filesystem::path& lockFile,
                                                     const std::string& record, int& error) = 0;
    // What the lock file says, at most kMaxLockOwnerBytes. ENOENT when there is none; ELOOP,
    // EISDIR or kFifoInPlace and its kin for what is no one's lock file (a link, a folder, …);
    // another error value when a lock file is there but cannot be read.
    virtual int readLockFile(const std::filesystem::path& lockFile, std::string& record) = 0;
    // How long ago the lock file was last written by its own time stamp; none when unknown.
    virtual std::optional<std::chrono::milliseconds> lockFileAge(
        const std::filesystem::path& lockFile) = 0;
    // Removes a dead owner's lock file if it still holds deadRecord; whether it is gone.
    virtual bool breakLockFile(const std::filesystem::path& lockFile,
                               const std::string& deadRecord) = 0;

    // This very process, as its lock files name it.
    virtual LockOwner thisProcess() = 0;
    // Whether a process of this computer and this boot named by owner may still live.
    virtual bool mayBeAlive(const LockOwner& owner) = 0;

    // The guarded file opened for a record lock; null and the error when it cannot be.
    virtual std::unique_ptr<RecordLock> openForRecordLock(const std::filesystem::path& guarded,
                                                          int& error) = 0;

    virtual Clock::time_point now() { return Clock::now(); }
    virtual void pause(std::chrono::microseconds length);
};

// This system's form.
LockSystem& systemLocks();

}  // namespace quiz
