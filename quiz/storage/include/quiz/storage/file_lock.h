#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "quiz/storage/lock_timing.h"

namespace quiz {

// What a trainer breaking a dead owner's lock renames it to for a moment: the same on every
// system, for trainers of several systems sharing one folder.
inline const std::string kLockStaleSuffix = ".stale-";

// Rewrites the owner's record in the lock file now and then while the lock is held: a waiter on
// another computer judges an owner dead once its record has stayed unchanged for staleAfter, so
// a live owner that is slow (a long write to a slow share) must keep changing it. refresh gets
// the number of the refresh, from 1.
class LockRefresher {
  public:
    LockRefresher(std::chrono::milliseconds every, std::function<void(unsigned)> refresh);
    ~LockRefresher();  // stops, and waits for a refresh under way
    LockRefresher(const LockRefresher&) = delete;
    LockRefresher& operator=(const LockRefresher&) = delete;

    // How often an owner refreshes for a waiter's staleAfter: three times within it, at most
    // once a second.
    static std::chrono::milliseconds periodFor(std::chrono::milliseconds staleAfter);

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

// The owner's record with the number of its refresh: "beat 3".
std::string refreshedOwner(const std::string& owner, unsigned beat);

// Counts a lock file as this process's own while it lives: from just before a take tries to
// create the file until the lock that took it has removed it. A record naming this very process
// in a lock file no claim counts was left behind when its removal failed (the share gone for a
// moment), and is taken at once; a live claim keeps another take in this process waiting.
class OwnLockClaim {
  public:
    explicit OwnLockClaim(const std::filesystem::path& lockFile);
    ~OwnLockClaim();
    OwnLockClaim(const OwnLockClaim&) = delete;
    OwnLockClaim& operator=(const OwnLockClaim&) = delete;

    // Whether a lock file whose record names this very process (its computer, boot, process
    // and start) is one it left behind rather than one it holds.
    static bool leftByThisProcess(const std::filesystem::path& lockFile, bool namesThisProcess);

  private:
    std::filesystem::path key_;
};

class HeldLock;
class LockSystem;

// An exclusive lock on one file between processes and computers, held while the object lives.
// Its rules are written once (lock_policy.cpp) over the system calls of each system
// (lock_system.h, file_lock_<system>.cpp).
class FileLock {
  public:
    // Takes the lock on guarded; on failure returns null and sets reason to a Russian reason
    // ("файл блокировки … занят …").
    static std::unique_ptr<FileLock> take(const std::filesystem::path& guarded,
                                          const LockTiming& timing, std::string& reason);
    // The same through the given system calls.
    static std::unique_ptr<FileLock> take(LockSystem& system, const std::filesystem::path& guarded,
                                          const LockTiming& timing, std::string& reason);
    // The lock file that stands for guarded while the lock is held.
    static std::filesystem::path lockFileOf(const std::filesystem::path& guarded);

    // Whether file is a dead owner's lock that a trainer moved aside to remove it and died
    // before it could; the lock's owner may remove such files.
    static bool isLeftByBreaker(const std::filesystem::path& file,
                                const std::filesystem::path& guarded);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    FileLock(std::unique_ptr<HeldLock> held, std::unique_ptr<OwnLockClaim> claim);

    std::unique_ptr<OwnLockClaim> claim_;       // for a lock file; let go after it is removed
    std::unique_ptr<HeldLock> held_;            // the lock file, or the record lock on guarded
    std::unique_ptr<LockRefresher> refresher_;  // for a lock file; stopped first
};

}  // namespace quiz
