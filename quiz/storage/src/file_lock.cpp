// What every form of FileLock shares: the names of the lock file and of one moved aside.
#include "quiz/storage/file_lock.h"

#include <algorithm>
#include <map>

#include "quiz/text/file_path.h"

namespace quiz {

// Shows that a held lock is still in use, and tells this process's live locks from leftovers.
// LockRefresher calls back from its own thread at a fixed period until its destructor stops and
// joins it, while refreshedOwner makes a record text that changes with the beat. OwnLockClaim
// objects share one mutex-guarded count per lock file, so a record that names this process with no
// claim behind it counts as left behind.
LockRefresher::LockRefresher(std::chrono::milliseconds every,
                             std::function<void(unsigned)> refresh) {
    thread_ = std::thread([this, every, refresh = std::move(refresh)] {
        std::unique_lock<std::mutex> guard(mutex_);
        for (unsigned beat = 1; !wake_.wait_for(guard, every, [this] { return stopping_; });
             ++beat) {
            // Runs with mutex_ held, since wait_for takes it back before returning: the destructor
            // waits for a refresh in progress.
            refresh(beat);
        }
    });
}

LockRefresher::~LockRefresher() {
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::chrono::milliseconds LockRefresher::periodFor(std::chrono::milliseconds staleAfter) {
    // A third of the stale time leaves room for a late beat: 3000 ms gives 1000, 9000 is capped at
    // 1000, 15 is raised from 5 to 10.
    return std::clamp(staleAfter / 3, std::chrono::milliseconds(10),
                      std::chrono::milliseconds(1000));
}

std::string refreshedOwner(const std::string& owner, unsigned beat) {
    return owner + "beat " + std::to_string(beat) + "\n";
}

namespace {

// One lock file however its path is spelt.
std::filesystem::path claimKeyOf(const std::filesystem::path& lockFile) {
    std::error_code error;
    std::filesystem::path key = std::filesystem::weakly_canonical(lockFile, error);
    if (error) {
        key = std::filesystem::absolute(lockFile, error).lexically_normal();
    }
    return error ? lockFile.lexically_normal() : key;
}

std::mutex claimsMutex;
std::map<std::filesystem::path, int>& claims() {
    static std::map<std::filesystem::path, int> counts;
    return counts;
}

}  // namespace

OwnLockClaim::OwnLockClaim(const std::filesystem::path& lockFile) : key_(claimKeyOf(lockFile)) {
    const std::lock_guard<std::mutex> guard(claimsMutex);
    ++claims()[key_];
}

OwnLockClaim::~OwnLockClaim() {
    const std::lock_guard<std::mutex> guard(claimsMutex);
    // Erased at zero because leftByThisProcess tests only whether the key is there; of two claims,
    // the first to go leaves 1.
    if (--claims()[key_] == 0) {
        claims().erase(key_);
    }
}

bool OwnLockClaim::leftByThisProcess(const std::filesystem::path& lockFile, bool namesThisProcess) {
    if (!namesThisProcess) {
        return false;
    }
    const std::filesystem::path key = claimKeyOf(lockFile);
    const std::lock_guard<std::mutex> guard(claimsMutex);
    return !claims().contains(key);
}

std::filesystem::path FileLock::lockFileOf(const std::filesystem::path& guarded) {
    std::filesystem::path lockFile = guarded;
    lockFile += ".lock";
    return lockFile;
}

bool FileLock::isLeftByBreaker(const std::filesystem::path& file,
                               const std::filesystem::path& guarded) {
    // Only the file names are compared, not their folders.
    return textOf(file.filename())
        .starts_with(textOf(lockFileOf(guarded).filename()) + kLockStaleSuffix);
}

}  // namespace quiz
