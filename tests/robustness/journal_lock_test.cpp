// The journal's lock between trainers: a live owner makes others wait and, past the wait, fail
// with a reason; a lock left by a trainer that died is taken over.
#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "quiz/journal/journal.h"
#include "quiz/storage/file_lock.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using namespace std::chrono_literals;
using testolet::testing::TempFolder;
namespace fs = std::filesystem;

class JournalLock : public ::testing::Test {
  public:
    fs::path journal() const { return pathIn(folder.path(), "Результаты.txt"); }
    fs::path lockFile() const { return FileLock::lockFileOf(journal()); }

    TempFolder folder;
};

TEST_F(JournalLock, ALiveOwnerMakesTheAppendFailAfterTheWaitWithAReason) {
    appendJournalEntry(journal(), "before");
    const std::string before = folder.read("Результаты.txt");
    std::string reason;
    const auto held = FileLock::take(journal(), {}, reason);
    ASSERT_TRUE(held) << reason;
    ASSERT_TRUE(fs::exists(lockFile()));

    const LockTiming shortWait{300ms, 100ms};  // a live owner is never judged stale by age
    const auto start = std::chrono::steady_clock::now();
    try {
        appendJournalEntry(journal(), "waits", shortWait);
        ADD_FAILURE() << "appended under another owner's lock";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::JournalNotWritable);
        EXPECT_NE(std::string(error.what()).find("держит другой тренажёр"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("Результаты.txt.lock"), std::string::npos);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    try {
        clearJournalFile(journal(), shortWait);
        ADD_FAILURE() << "cleared under another owner's lock";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::JournalNotCleared);
    }
    EXPECT_EQ(folder.read("Результаты.txt"), before);
}

TEST_F(JournalLock, TheLockIsGoneOnceReleased) {
    {
        std::string reason;
        const auto held = FileLock::take(journal(), {}, reason);
        ASSERT_TRUE(held) << reason;
    }
    EXPECT_FALSE(fs::exists(lockFile()));
    appendJournalEntry(journal(), "a");
    clearJournalFile(journal());
    EXPECT_FALSE(fs::exists(lockFile()));
}

#ifndef _WIN32
// A process of this computer that died holding the lock: taken over at once, long before an
// unknown owner would be judged stale.
TEST_F(JournalLock, ALockOfAProcessThatDiedIsTakenOverAtOnce) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string reason;
        FileLock::take(journal(), {}, reason).release();  // never released: as if it crashed
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(lockFile()));
    const auto start = std::chrono::steady_clock::now();
    appendJournalEntry(journal(), "after", {2000ms, 60000ms});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    EXPECT_EQ(folder.read("Результаты.txt"), "\"after\"\r\n");
    EXPECT_FALSE(fs::exists(lockFile()));
}
#else
// Windows has no fork(): the trainer that dies is this test program once more, started with the
// journal in its environment; it takes the lock and ends at once, before main, never releasing it.
const bool kLockChildDone = [] {
    if (const wchar_t* journal = _wgetenv(L"TESTOLET_LOCK_CHILD")) {
        std::string reason;
        const bool taken = FileLock::take(fs::path(journal), {}, reason).release() != nullptr;
        std::_Exit(taken ? 0 : 3);
    }
    return false;
}();

TEST_F(JournalLock, ALockOfAProcessThatDiedGoesWithIt) {
    wchar_t program[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    ASSERT_EQ(_wputenv_s(L"TESTOLET_LOCK_CHILD", journal().c_str()), 0);
    const intptr_t status = _wspawnl(_P_WAIT, program, program, nullptr);
    _wputenv_s(L"TESTOLET_LOCK_CHILD", L"");
    ASSERT_EQ(status, 0) << "the child did not take the lock";
    EXPECT_FALSE(fs::exists(lockFile()));  // Windows closed the dead trainer's handle
    const auto start = std::chrono::steady_clock::now();
    appendJournalEntry(journal(), "after", {2000ms, 60000ms});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    EXPECT_EQ(folder.read("Результаты.txt"), "\"after\"\r\n");
}
#endif

// An owner on another computer that keeps changing its record is alive however long it holds
// the lock: the stale time counts from the last change, and only once the changes stop.
TEST_F(JournalLock, AStrangersRecordThatKeepsChangingIsWaitedForPastTheStaleTime) {
    const auto beat = [this](int number) {
        folder.write("Результаты.txt.lock",
                     "host класс-12\npid 4242\nstart 1\nbeat " + std::to_string(number) + "\n");
    };
    beat(0);
    std::atomic<bool> stop{false};
    std::thread owner([&] {
        for (int number = 1; !stop; ++number) {
            std::this_thread::sleep_for(20ms);
            beat(number);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    std::string reason;
    auto lock = FileLock::take(journal(), {1000ms, 300ms}, reason);
    const auto waited = std::chrono::steady_clock::now() - start;
    stop = true;
    owner.join();
    EXPECT_FALSE(lock) << "a live owner's lock was broken";
    EXPECT_GE(waited, 1000ms);
    EXPECT_NE(reason.find("держит другой тренажёр"), std::string::npos) << reason;
    EXPECT_TRUE(folder.read("Результаты.txt.lock").starts_with("host класс-12\n"));

    lock = FileLock::take(journal(), {3000ms, 300ms}, reason);  // the owner has stopped
    EXPECT_TRUE(lock) << reason;
}

#ifndef _WIN32
struct LeftBehindCase {
    const char* label;
    std::function<void(const JournalLock&)> leave;  // leaves the lock's remains in the folder
    const char* reason;                             // a part of what the append says
};

class LeftInAFolderNotWritable : public JournalLock,
                                 public ::testing::WithParamInterface<LeftBehindCase> {};

// What a dead owner left in a folder that this user may not change cannot be removed: the wait
// ends at its deadline with a reason, never tries again for ever, and leaves everything there.
TEST_P(LeftInAFolderNotWritable, EndsTheWaitAtItsDeadline) {
    if (!testolet::testing::permissionsAreEnforced(folder)) {
        GTEST_SKIP() << "root changes any folder; the unprivileged run covers this test";
    }
    folder.write("Результаты.txt", "\"\"\r\n");
    GetParam().leave(*this);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto start = std::chrono::steady_clock::now();
    try {
        appendJournalEntry(journal(), "waits", {500ms, 100ms});
        ADD_FAILURE() << "appended without the lock";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::JournalNotWritable);
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos)
            << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3000ms);
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(folder.read("Результаты.txt"), "\"\"\r\n");
    EXPECT_TRUE(fs::exists(fs::symlink_status(lockFile())));
}

// A folder that refuses new files leaves the journal itself to carry the lock: while one
// trainer holds it, another waits, and past its wait gives up with a reason; once it is let go
// the other gets it.
TEST_F(JournalLock, InAFolderNotWritableTheJournalItselfMakesOthersWait) {
    if (!testolet::testing::permissionsAreEnforced(folder)) {
        GTEST_SKIP() << "root creates files in any folder; the unprivileged run covers this test";
    }
    folder.write("Результаты.txt", "\"\"\r\n");
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string reason;
    auto held = FileLock::take(journal(), {1000ms, 100ms}, reason);
    ASSERT_TRUE(held) << reason;
    EXPECT_FALSE(fs::exists(lockFile()));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FileLock::take(journal(), {300ms, 100ms}, reason));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(reason, "журнал занят другим тренажёром");

    std::thread releaser([&held] {
        std::this_thread::sleep_for(200ms);
        held.reset();
    });
    auto second = FileLock::take(journal(), {5000ms, 100ms}, reason);
    releaser.join();
    EXPECT_TRUE(second) << reason;
    fs::permissions(folder.path(), fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftInAFolderNotWritable,
    ::testing::Values(
        LeftBehindCase{
            "ALink",
            [](const JournalLock& test) { fs::create_symlink("elsewhere", test.lockFile()); },
            "на месте файла блокировки «Результаты.txt.lock» находится не обычный файл"},
        LeftBehindCase{"AFolder",
                       [](const JournalLock& test) { fs::create_directory(test.lockFile()); },
                       "на месте файла блокировки «Результаты.txt.lock» находится не обычный файл"},
        LeftBehindCase{"AProcessThatDied",
                       [](const JournalLock& test) {
                           const pid_t child = fork();
                           if (child == 0) {
                               std::string reason;
                               FileLock::take(test.journal(), {}, reason).release();
                               _exit(0);
                           }
                           int status = 0;
                           waitpid(child, &status, 0);
                       },
                       "держит другой тренажёр"},
        LeftBehindCase{"AStrangerGoneStale",
                       [](const JournalLock& test) {
                           test.folder.write("Результаты.txt.lock",
                                             "host класс-12\npid 4242\nstart 1\n");
                       },
                       "держит другой тренажёр"}),
    [](const auto& info) { return std::string(info.param.label); });
#endif

struct StrangerCase {
    const char* label;
    std::string owner;  // what the lock file says
};

class StrangersLock : public JournalLock, public ::testing::WithParamInterface<StrangerCase> {};

// An owner that cannot be looked at (another computer, or a lock file cut short by a crash)
// is judged dead once it has held the lock unchanged for the stale time, not before.
TEST_P(StrangersLock, IsTakenOverOnlyAfterTheStaleTime) {
    folder.write("Результаты.txt.lock", GetParam().owner);
    EXPECT_THROW(appendJournalEntry(journal(), "too early", {200ms, 1000ms}), QuizError);
    EXPECT_FALSE(fs::exists(journal()));
    appendJournalEntry(journal(), "later", {3000ms, 300ms});
    EXPECT_EQ(folder.read("Результаты.txt"), "\"later\"\r\n");
    EXPECT_FALSE(fs::exists(lockFile()));
}

INSTANTIATE_TEST_SUITE_P(Cases, StrangersLock,
                         ::testing::Values(StrangerCase{"AnotherComputer",
                                                        "host класс-12\npid 4242\nstart 1\n"},
                                           StrangerCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quiz
