// The lock's rules for refusals that only a network share or a full disk gives, which no file
// of a test can: the system calls are a stand-in that answers as such a share does.
#include <cerrno>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quiz/storage/file_lock.h"
#include "quiz/storage/lock_system.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One lock file, in memory, and a clock that moves only while the lock waits.
class ShareLocks : public LockSystem {
  public:
    // What each create answers while there is no lock file; once they are used up, it is made.
    std::deque<int> createAnswers;
    std::optional<std::string> lockFile;
    int creates = 0;
    bool recordLocked = false;
    std::vector<std::chrono::microseconds> pauses;

    std::unique_ptr<HeldLock> createLockFile(const fs::path&, const std::string& record,
                                             int& error) override {
        ++creates;
        error = lockFile ? EEXIST : 0;
        if (!lockFile && !createAnswers.empty()) {
            error = createAnswers.front();
            createAnswers.pop_front();
        }
        if (error != 0) {
            return nullptr;
        }
        lockFile = record;
        return std::make_unique<Held>(*this);
    }
    int readLockFile(const fs::path&, std::string& record) override {
        if (!lockFile) {
            return ENOENT;
        }
        record = *lockFile;
        return 0;
    }
    std::optional<std::chrono::milliseconds> lockFileAge(const fs::path&) override {
        return std::nullopt;
    }
    bool breakLockFile(const fs::path&, const std::string&) override {
        lockFile.reset();
        return true;
    }
    LockOwner thisProcess() override { return {"класс-3", "boot-1", 10, "1"}; }
    bool mayBeAlive(const LockOwner&) override { return false; }
    std::unique_ptr<RecordLock> openForRecordLock(const fs::path&, int&) override {
        return std::make_unique<JournalsOwnLock>(*this);
    }
    Clock::time_point now() override { return clock_; }
    void pause(std::chrono::microseconds length) override {
        pauses.push_back(length);
        clock_ += length;
    }

  private:
    struct Held : HeldLock {
        explicit Held(ShareLocks& share) : share(share) {}
        ~Held() override { share.lockFile.reset(); }
        void rewrite(const std::string&) override {}
        ShareLocks& share;
    };
    struct JournalsOwnLock : RecordLock {
        explicit JournalsOwnLock(ShareLocks& share) : share(share) {}
        ~JournalsOwnLock() override { share.recordLocked = false; }
        int tryLock() override {
            share.recordLocked = true;
            return 0;
        }
        ShareLocks& share;
    };

    Clock::time_point clock_ = Clock::time_point() + 1h;
};

enum class Outcome { LockFile, JournalsOwnLock, Refused };

struct RefusalCase {
    const char* label;
    std::deque<int> answers;
    Outcome outcome;
    int creates;         // how many times the lock file was asked for
    std::string reason;  // when refused
};

class CreateRefused : public ::testing::TestWithParam<RefusalCase> {};

// A share's passing error is asked again; only a folder that keeps refusing with no lock file
// in it falls back to the journal's own lock, or is refused with the reason; a full disk is
// refused at once.
TEST_P(CreateRefused, IsAskedAgainThenFallsBackOrNamesTheReason) {
    ShareLocks share;
    share.createAnswers = GetParam().answers;
    std::string reason;
    auto lock = FileLock::take(share, pathOf("класс/Результаты.txt"), {6000ms, 3000ms}, reason);
    EXPECT_EQ(share.creates, GetParam().creates);
    switch (GetParam().outcome) {
        case Outcome::LockFile:
            ASSERT_TRUE(lock) << reason;
            EXPECT_TRUE(share.lockFile.has_value());
            EXPECT_FALSE(share.recordLocked);
            break;
        case Outcome::JournalsOwnLock:
            ASSERT_TRUE(lock) << reason;
            EXPECT_FALSE(share.lockFile.has_value());
            EXPECT_TRUE(share.recordLocked);
            break;
        case Outcome::Refused:
            EXPECT_FALSE(lock);
            EXPECT_EQ(reason, GetParam().reason);
            EXPECT_FALSE(share.recordLocked);
            break;
    }
    EXPECT_LT(share.now() - (LockSystem::Clock::time_point() + 1h), 100ms);  // no long waits
    lock.reset();
    EXPECT_FALSE(share.lockFile.has_value());
    EXPECT_FALSE(share.recordLocked);
}

const std::string kCannotCreate = "не удаётся создать файл блокировки «Результаты.txt.lock»: ";

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateRefused,
    ::testing::Values(
        RefusalCase{"APassingShareError", {EIO, EIO}, Outcome::LockFile, 3, {}},
        RefusalCase{"AShareThatKeepsFailing",
                    {EIO, EIO, EIO, EIO},
                    Outcome::Refused,
                    4,
                    kCannotCreate + "ошибка ввода-вывода: диск или сетевая папка не отвечает"},
        RefusalCase{"AFolderThatRefusesNewFiles",
                    {EACCES, EACCES, EACCES, EACCES},
                    Outcome::JournalsOwnLock,
                    4,
                    {}},
        RefusalCase{"AReadOnlyDisk", {EROFS, EROFS, EROFS, EROFS}, Outcome::JournalsOwnLock, 4, {}},
        RefusalCase{
            "ARefusalThatPassesOnTheLastTry", {EPERM, EPERM, EPERM}, Outcome::LockFile, 4, {}},
        RefusalCase{
            "AFullDisk", {ENOSPC}, Outcome::Refused, 1, kCannotCreate + "на диске нет места"},
        RefusalCase{
            "AFileTooLarge", {EFBIG}, Outcome::Refused, 1, kCannotCreate + "файл слишком велик"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quiz
