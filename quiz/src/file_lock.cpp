// What every form of FileLock shares: the names of the lock file and of one moved aside.
#include "file_lock.h"

#include "quiz/file_path.h"

namespace quiz {

std::filesystem::path FileLock::lockFileOf(const std::filesystem::path& guarded) {
    std::filesystem::path lockFile = guarded;
    lockFile += ".lock";
    return lockFile;
}

bool FileLock::isLeftByBreaker(const std::filesystem::path& file,
                               const std::filesystem::path& guarded) {
    return textOf(file.filename())
        .starts_with(textOf(lockFileOf(guarded).filename()) + kLockStaleSuffix);
}

}  // namespace quiz
