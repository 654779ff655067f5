// Who owns the journal's lock: an owner keeps its record changing while it holds the lock, so
// that a waiter on another computer never judges a slow owner dead; a record that names this
// computer falsely counts as a dead owner's.
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "quiz/journal/journal.h"
#include "quiz/storage/file_lock.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using namespace std::chrono_literals;
using testolet::testing::TempFolder;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class LockOwner : public ::testing::Test {
  protected:
    fs::path journal() const { return pathIn(folder.path(), "Результаты.txt"); }
    fs::path lockFile() const { return FileLock::lockFileOf(journal()); }
    std::string lockRecord() const {
#ifdef _WIN32
        // The owner's lock file goes when its handle closes: only a reader that shares its
        // deletion may open it.
        const HANDLE file = CreateFileW(lockFile().c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return {};
        }
        char buffer[4096];
        DWORD got = 0;
        const bool read = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0;
        CloseHandle(file);
        return read ? std::string(buffer, got) : std::string();
#else
        std::ifstream in(lockFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
#endif
    }

    TempFolder folder;
};

// Held for five stale times, the record changes again and again and still names its owner.
TEST_F(LockOwner, AnOwnerKeepsItsRecordChangingWhileItHoldsTheLock) {
    const LockTiming timing{1000ms, 150ms};
    std::string reason;
    auto lock = FileLock::take(journal(), timing, reason);
    ASSERT_TRUE(lock) << reason;
    const std::string first = lockRecord();
    ASSERT_NE(first.find("pid "), std::string::npos) << first;
    std::vector<std::string> seen = {first};
    const auto until = Clock::now() + 5 * timing.staleAfter;
    while (Clock::now() < until) {
        std::this_thread::sleep_for(10ms);
        const std::string now = lockRecord();
        if (now != seen.back()) {
            seen.push_back(now);
        }
    }
    EXPECT_GE(seen.size(), 3u) << "the record changed " << seen.size() - 1 << " times";
    for (const std::string& record : seen) {
        EXPECT_TRUE(record.starts_with(first)) << record;  // owner lines kept, a beat added
    }
    lock.reset();
    EXPECT_FALSE(fs::exists(lockFile()));
}

// A release whose removal failed (the share gone for a moment) leaves this process's own record
// behind; no lock of this process holds it, so the next take gets it at once.
TEST_F(LockOwner, ThisProcessesOwnRecordLeftBehindIsTakenAtOnce) {
    const LockTiming timing{3000ms, 60000ms};
    std::string reason;
    auto lock = FileLock::take(journal(), timing, reason);
    ASSERT_TRUE(lock) << reason;
    const std::string record = lockRecord();
    ASSERT_NE(record.find("pid "), std::string::npos) << record;
    lock.reset();
    folder.write("Результаты.txt.lock", record);
    const auto start = Clock::now();
    lock = FileLock::take(journal(), timing, reason);
    EXPECT_TRUE(lock) << reason;
    EXPECT_LT(Clock::now() - start, 1000ms);
    EXPECT_NE(lockRecord(), record);  // the new owner's record
    lock.reset();
    EXPECT_FALSE(fs::exists(lockFile()));
}

// A lock this process holds is no left-over: a second take in it waits, and gives up if the
// lock is not let go in time.
TEST_F(LockOwner, ALockThisProcessHoldsKeepsItsOtherTakesWaiting) {
    std::string reason;
    auto lock = FileLock::take(journal(), {3000ms, 60000ms}, reason);
    ASSERT_TRUE(lock) << reason;
    const std::string record = lockRecord();
    const auto start = Clock::now();
    EXPECT_FALSE(FileLock::take(journal(), {300ms, 60000ms}, reason));
    EXPECT_GE(Clock::now() - start, 300ms);
    EXPECT_NE(reason.find("другой тренажёр"), std::string::npos) << reason;
    EXPECT_TRUE(lockRecord().starts_with(record)) << lockRecord();

    std::thread releaser([&lock] {
        std::this_thread::sleep_for(200ms);
        lock.reset();
    });
    const auto waitStart = Clock::now();
    auto second = FileLock::take(journal(), {5000ms, 60000ms}, reason);
    const auto waited = Clock::now() - waitStart;
    releaser.join();
    EXPECT_TRUE(second) << reason;
    EXPECT_GE(waited, 150ms);
}

#ifndef _WIN32
// Once another trainer broke the lock and took the name, the old owner no longer writes there.
// (Windows lets no one move a live owner's lock file.)
TEST_F(LockOwner, AnOwnerNeverRewritesALockFileThatIsNoLongerItsOwn) {
    std::string reason;
    auto lock = FileLock::take(journal(), {1000ms, 60ms}, reason);
    ASSERT_TRUE(lock) << reason;
    fs::rename(lockFile(), folder.path() / "moved aside");
    folder.write("Результаты.txt.lock", "host другой\npid 7\nstart 1\n");
    std::this_thread::sleep_for(200ms);  // several refresh periods
    EXPECT_EQ(lockRecord(), "host другой\npid 7\nstart 1\n");
    lock.reset();
}

std::string firstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string thisHost() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// Field 22 of /proc/<pid>/stat: when the process started.
std::string startOf(long pid) {
    const std::string stat = firstLine(("/proc/" + std::to_string(pid) + "/stat").c_str());
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return field;
}

struct ForgedCase {
    const char* label;
    std::string (*record)();
};

class ForgedOwner : public LockOwner, public ::testing::WithParamInterface<ForgedCase> {};

// A record naming this computer that no live process of it can have written is a dead owner's:
// taken over at once, long before the stale time.
TEST_P(ForgedOwner, IsTakenOverAtOnce) {
    folder.write("Результаты.txt.lock", GetParam().record());
    const auto start = Clock::now();
    appendJournalEntry(journal(), "after", {3000ms, 60000ms});
    EXPECT_LT(Clock::now() - start, 2000ms);
    EXPECT_EQ(folder.read("Результаты.txt"), "\"after\"\r\n");
    EXPECT_FALSE(fs::exists(lockFile()));
}

const std::string kBoot = firstLine("/proc/sys/kernel/random/boot_id");

INSTANTIATE_TEST_SUITE_P(
    Cases, ForgedOwner,
    ::testing::Values(
        ForgedCase{"LivePidOtherStart",
                   [] {
                       return "host " + thisHost() + "\nboot " + kBoot + "\npid " +
                              std::to_string(::getpid()) + "\nstart 1\n";
                   }},
        ForgedCase{"LivePidOtherBoot",
                   [] {
                       return "host " + thisHost() + "\nboot 00000000-0000-0000-0000-000000000000" +
                              "\npid 1\nstart " + startOf(1) + "\n";
                   }},
        ForgedCase{"NoPid", [] { return "host " + thisHost() + "\nboot " + kBoot + "\n"; }},
        ForgedCase{"PidZero",
                   [] { return "host " + thisHost() + "\nboot " + kBoot + "\npid 0\nstart 0\n"; }}),
    [](const auto& info) { return std::string(info.param.label); });

// The real owner, another live process of this computer named rightly: the append waits and
// fails.
TEST_F(LockOwner, ALiveOwnerOfThisComputerNamedRightlyIsWaitedFor) {
    folder.write("Результаты.txt.lock", "host " + thisHost() + "\nboot " + kBoot + "\npid " +
                                            std::to_string(::getppid()) + "\nstart " +
                                            startOf(::getppid()) + "\n");
    EXPECT_ANY_THROW(appendJournalEntry(journal(), "too early", {300ms, 100ms}));
    EXPECT_FALSE(fs::exists(journal()));
}
#else
// On Windows a live owner of this computer holds its lock file open, so a record naming this
// computer in a file no one holds is a forged or a dead one: taken over at once.
TEST_F(LockOwner, ARecordNamingThisComputerInAFileNoOneHoldsIsTakenOverAtOnce) {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(GetComputerNameW(name, &length));
    const std::string host = textOf(fs::path(std::wstring(name, length)));
    folder.write("Результаты.txt.lock", "host " + host + "\nboot windows\npid 4\nstart -\n");
    const auto start = Clock::now();
    appendJournalEntry(journal(), "after", {3000ms, 60000ms});
    EXPECT_LT(Clock::now() - start, 2000ms);
    EXPECT_EQ(folder.read("Результаты.txt"), "\"after\"\r\n");
}
#endif

}  // namespace
}  // namespace quiz
