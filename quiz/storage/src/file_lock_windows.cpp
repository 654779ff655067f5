// The Windows form of the journal lock's system calls. The lock file is made with CREATE_NEW,
// which local disks and SMB shares do atomically, and opened so that it goes when its handle
// closes (FILE_FLAG_DELETE_ON_CLOSE): Windows closes the handles of a trainer that dies, so no
// lock outlives its owner, and while the owner lives no one else can delete the file. Its record
// is in the POSIX form's words, for trainers on Linux that share the folder; no Linux boot can
// match "windows".
#include <windows.h>

#include <cerrno>
#include <system_error>

#include "quiz/storage/file_limits.h"
#include "quiz/storage/file_lock.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/lock_system.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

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

// The lock file this process made, written through its own handle; closing it removes it.
class WindowsLockFile : public HeldLock {
  public:
    explicit WindowsLockFile(HANDLE file) : file_(file) {}
    ~WindowsLockFile() override { CloseHandle(file_); }

    void rewrite(const std::string& record) override {
        LARGE_INTEGER start{};
        DWORD written = 0;
        if (SetFilePointerEx(file_, start, nullptr, FILE_BEGIN) &&
            WriteFile(file_, record.data(), static_cast<DWORD>(record.size()), &written, nullptr) &&
            written == record.size()) {
            SetEndOfFile(file_);
        }
    }

  private:
    HANDLE file_;
};

// The guarded file's lock on one byte far past any end it will have, since Windows would refuse
// the journal's own writes to a locked range; it ends when the handle closes.
class WindowsRecordLock : public RecordLock {
  public:
    explicit WindowsRecordLock(HANDLE file) : file_(file) {}
    ~WindowsRecordLock() override { CloseHandle(file_); }

    int tryLock() override {
        OVERLAPPED pastTheEnd{};
        pastTheEnd.Offset = 0xFFFFFFFE;
        pastTheEnd.OffsetHigh = 0x7FFFFFFF;
        if (LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &pastTheEnd)) {
            return 0;
        }
        const DWORD error = GetLastError();
        return error == ERROR_LOCK_VIOLATION ? EAGAIN : errnoOf(error);
    }

  private:
    HANDLE file_;
};

class WindowsLocks : public LockSystem {
  public:
    std::unique_ptr<HeldLock> createLockFile(const fs::path& lockFile, const std::string& record,
                                             int& error) override {
        const HANDLE file =
            CreateFileW(lockFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = errnoOf(GetLastError());
            return nullptr;
        }
        DWORD written = 0;
        if (!WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr) ||
            written != record.size()) {
            error = errnoOf(GetLastError());
            CloseHandle(file);  // deletes it
            return nullptr;
        }
        return std::make_unique<WindowsLockFile>(file);
    }

    // Read past its owner's share mode. A file there that cannot be read (a folder, a file
    // another system holds) is an unknown owner's, never no one's.
    int readLockFile(const fs::path& lockFile, std::string& record) override {
        record.clear();
        const HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EIO;
        }
        char buffer[kMaxLockOwnerBytes];
        DWORD got = 0;
        const bool read = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0;
        CloseHandle(file);
        if (!read) {
            return EIO;
        }
        record.assign(buffer, got);
        return 0;
    }

    // From the file's own time and the system's, in 100 ns units: the C runtime's time of a
    // file, which std::filesystem reads, keeps only whole seconds.
    std::optional<std::chrono::milliseconds> lockFileAge(const fs::path& lockFile) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(lockFile.c_str(), GetFileExInfoStandard, &data)) {
            return std::nullopt;
        }
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        const auto ticks = [](const FILETIME& time) {
            return static_cast<long long>(
                (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
        };
        return std::chrono::milliseconds((ticks(now) - ticks(data.ftLastWriteTime)) / 10000);
    }

    // A live owner on Windows keeps the file open without sharing its deletion, so this fails
    // for it.
    bool breakLockFile(const fs::path& lockFile, const std::string&) override {
        return DeleteFileW(lockFile.c_str()) != 0;
    }

    LockOwner thisProcess() override {
        static const std::string host = hostName();
        return {host, "windows", static_cast<long>(GetCurrentProcessId()), "-"};
    }

    // Whatever process has that id now, the removal of a live owner's lock file fails: a record
    // naming this computer in a file that can be removed is a dead or a forged one.
    bool mayBeAlive(const LockOwner&) override { return false; }

    // A folder that does not let this user create files: the guarded file itself carries the
    // lock.
    std::unique_ptr<RecordLock> openForRecordLock(const fs::path& guarded, int& error) override {
        const HANDLE file = CreateFileW(guarded.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = errnoOf(GetLastError());
            return nullptr;
        }
        return std::make_unique<WindowsRecordLock>(file);
    }
};

}  // namespace

LockSystem& systemLocks() {
    static WindowsLocks locks;
    return locks;
}

}  // namespace quiz
