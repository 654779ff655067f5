// The Windows form of FileLock. The lock is the same file beside the guarded one, made with
// CREATE_NEW, which local disks and SMB shares do atomically, and opened so that it goes when its
// handle closes (FILE_FLAG_DELETE_ON_CLOSE): Windows closes the handles of a trainer that dies,
// so no lock outlives its owner, and while the owner lives no one else can delete the file. It
// names its owner as the POSIX form does, for trainers on Linux that share the folder; a lock
// file that one of those left behind is taken over once it has stayed unchanged for staleAfter.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <system_error>
#include <thread>

#include "quiz/storage/file_limits.h"
#include "quiz/storage/file_lock.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int errnoOf(DWORD windowsError) {
    const auto meaning = std::error_code(static_cast<int>(windowsError), std::system_category())
                             .default_error_condition();
    return meaning.category() == std::generic_category() ? meaning.value() : EIO;
}

std::string hostName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &size) ? textOf(fs::path(std::wstring(name, size))) : "";
}

// The owner's record, in the POSIX form's words; no Linux boot can match "windows".
std::string ownerText() {
    return "host " + hostName() + "\nboot windows\npid " + std::to_string(GetCurrentProcessId()) +
           "\nstart -\nword " + uniqueWord() + "\n";
}

std::string lockName(const fs::path& lockFile) {
    return inQuotes(textOf(lockFile.filename()));
}

// What the lock file says, read past its owner's share mode; empty when it cannot be read.
std::string ownerOf(const fs::path& lockFile, bool& there) {
    const HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        there = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        return {};
    }
    there = true;
    char buffer[kMaxLockOwnerBytes];
    DWORD got = 0;
    const bool read = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0;
    CloseHandle(file);
    return read ? std::string(buffer, got) : std::string();
}

// A folder that does not let this user create files: the guarded file itself carries the lock,
// on one byte far past any end it will have, since Windows would refuse the journal's own writes
// to a locked range.
std::unique_ptr<FileLock> recordLock(const fs::path& guarded, const LockTiming& timing,
                                     int lockFileError, std::string& reason,
                                     FileLock* (*make)(int)) {
    const HANDLE file = CreateFileW(guarded.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const int error = errnoOf(GetLastError());
        reason = reasonOf(error == ENOENT ? lockFileError : error);
        return nullptr;
    }
    OVERLAPPED pastTheEnd{};
    pastTheEnd.Offset = 0xFFFFFFFE;
    pastTheEnd.OffsetHigh = 0x7FFFFFFF;
    const auto deadline = Clock::now() + timing.giveUpAfter;
    while (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &pastTheEnd)) {
        const DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION || Clock::now() > deadline) {
            CloseHandle(file);
            reason = error == ERROR_LOCK_VIOLATION ? "журнал занят другим тренажёром"
                                                   : reasonOf(errnoOf(error));
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The C runtime's descriptor owns the handle now; closing it ends the lock.
    return std::unique_ptr<FileLock>(
        make(_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY)));
}

}  // namespace

std::unique_ptr<FileLock> FileLock::take(const fs::path& guarded, const LockTiming& timing,
                                         std::string& reason) {
    const fs::path lockFile = lockFileOf(guarded);
    const auto deadline = Clock::now() + timing.giveUpAfter;
    std::minstd_rand pause(std::random_device{}());
    int refusals = 0;
    std::string lastOwner;
    auto lastOwnerSince = Clock::now();
    for (int attempt = 0;; ++attempt) {
        auto claim = std::make_unique<OwnLockClaim>(lockFile);
        const HANDLE file =
            CreateFileW(lockFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            const std::string owner = ownerText();
            DWORD written = 0;
            if (!WriteFile(file, owner.data(), static_cast<DWORD>(owner.size()), &written,
                           nullptr) ||
                written != owner.size()) {
                const int error = errnoOf(GetLastError());
                CloseHandle(file);  // deletes it
                reason = "не удаётся создать файл блокировки " + lockName(lockFile) + ": " +
                         reasonOf(error);
                return nullptr;
            }
            const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY);
            std::unique_ptr<FileLock> lock(new FileLock(lockFile, descriptor));
            lock->claim_ = std::move(claim);
            lock->refresher_ = std::make_unique<LockRefresher>(
                LockRefresher::periodFor(timing.staleAfter), [descriptor, owner](unsigned beat) {
                    const std::string record = refreshedOwner(owner, beat);
                    if (_lseeki64(descriptor, 0, SEEK_SET) == 0 &&
                        _write(descriptor, record.data(), static_cast<unsigned>(record.size())) ==
                            static_cast<int>(record.size())) {
                        _chsize_s(descriptor, static_cast<long long>(record.size()));
                    }
                });
            return lock;
        }
        const DWORD error = GetLastError();
        claim.reset();
        bool lockFileThere = false;
        const std::string owner = ownerOf(lockFile, lockFileThere);
        if (!lockFileThere) {
            // Gone in between, or a folder that refuses new files: only one that keeps refusing
            // with no lock file in it is taken as not writable.
            if (++refusals < 4) {
                std::this_thread::sleep_for(std::chrono::milliseconds(refusals));
                continue;
            }
            const int cause = errnoOf(error);
            if (cause == EACCES || cause == EPERM || cause == EROFS) {
                return recordLock(guarded, timing, cause, reason,
                                  [](int descriptor) { return new FileLock({}, descriptor); });
            }
            reason =
                "не удаётся создать файл блокировки " + lockName(lockFile) + ": " + reasonOf(cause);
            return nullptr;
        }
        refusals = 0;
        const auto now = Clock::now();
        if (owner != lastOwner) {
            lastOwner = owner;
            lastOwnerSince = now;
        }
        // A live owner on Windows keeps the file open without sharing its deletion, so this
        // fails for it; what a trainer on another system left behind goes. A record that names
        // this computer goes at once: an owner of this computer alive would hold its file open.
        const std::string thisComputer = "host " + hostName() + "\n";
        const bool namesThisComputer = owner.starts_with(thisComputer);
        const bool leftBySelf = OwnLockClaim::leftByThisProcess(
            lockFile, owner.starts_with(thisComputer + "boot windows\npid " +
                                        std::to_string(GetCurrentProcessId()) + "\n"));
        if ((namesThisComputer || leftBySelf || now - lastOwnerSince >= timing.staleAfter) &&
            DeleteFileW(lockFile.c_str())) {
            continue;
        }
        if (now >= deadline) {
            const auto seconds = (timing.giveUpAfter.count() + 999) / 1000;
            reason = "его держит другой тренажёр дольше " + std::to_string(seconds) +
                     " с (файл блокировки " + lockName(lockFile) + ")";
            return nullptr;
        }
        // Waiters spread out so that none keeps losing to the others.
        const int upTo = attempt < 10 ? 3 : 12;
        std::this_thread::sleep_for(std::chrono::microseconds(500 + pause() % (upTo * 1000)));
    }
}

FileLock::~FileLock() {
    refresher_.reset();
    if (descriptor_ >= 0) {
        _close(descriptor_);  // closes the handle: the lock file goes, or the record lock ends
    }
}

}  // namespace quiz
