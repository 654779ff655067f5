#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "quiz/lock_timing.h"

namespace quiz {

// What a trainer breaking a dead owner's lock renames it to for a moment: the same on every
// system, for trainers of several systems sharing one folder.
inline const std::string kLockStaleSuffix = ".stale-";

// An exclusive lock on one file between processes and computers, held while the object lives.
// Forms per system live in file_lock_<system>.cpp.
class FileLock {
  public:
    // Takes the lock on guarded; on failure returns null and sets reason to a Russian reason
    // ("файл блокировки … занят …").
    static std::unique_ptr<FileLock> take(const std::filesystem::path& guarded,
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
    FileLock(std::filesystem::path lockFile, int descriptor)
        : lockFile_(std::move(lockFile)), descriptor_(descriptor) {}

    std::filesystem::path lockFile_;  // empty when the lock is a record lock on guarded itself
    int descriptor_;
};

}  // namespace quiz
