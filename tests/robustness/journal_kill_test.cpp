// A trainer killed at any instant of an append or a clearing: the journal and its archives read
// as whole entries, every entry they held is still there, every append that returned is there,
// and the next trainer takes the lock over.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "quiz/journal/journal.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using namespace std::chrono_literals;
using testolet::testing::TempFolder;
namespace fs = std::filesystem;

constexpr int kKills = 400;

std::string entryOf(int round, int i) {
    return "Ученик " + std::to_string(round) + "-" + std::to_string(i) +
           " : вопросов - 10(верно -7) - оценка 4  (20.12.2026  9:05:07)";
}

// Appends and clears until killed; after each append returns, its number goes to the pipe.
[[noreturn]] void trainerLoop(const fs::path& journal, int round, int confirmations) {
    const LockTiming timing{5000ms, 300ms};
    try {
        for (int i = 0;; ++i) {
            if (i % 3 == 1) {
                clearJournalFile(journal, timing);
            }
            appendJournalEntry(journal, entryOf(round, i), timing);
            if (write(confirmations, &i, sizeof i) != sizeof i) {
                _exit(3);
            }
        }
    } catch (const QuizError&) {
        _exit(2);
    }
}

class JournalKilled : public ::testing::Test {
  protected:
    fs::path journal() const { return pathIn(folder.path(), "Результаты.txt"); }

    // The entries of the journal and every archive; a torn one fails the test.
    std::multiset<std::string> everyEntry() {
        std::multiset<std::string> entries;
        std::vector<fs::path> files{journal()};
        std::error_code ignored;
        for (const auto& item :
             fs::directory_iterator(pathIn(folder.path(), kJournalArchiveFolderName), ignored)) {
            if (journalArchiveTime(textOf(item.path().filename()))) {
                files.push_back(item.path());
            }
        }
        static const std::regex whole(
            "Ученик \\d+-\\d+ : вопросов - 10\\(верно -7\\) - "
            "оценка 4  \\(20\\.12\\.2026  9:05:07\\)");
        for (const fs::path& file : files) {
            for (const std::string& entry : readJournalFile(file)) {
                EXPECT_TRUE(entry.empty() || std::regex_match(entry, whole))
                    << "torn entry in " << file << ": " << entry;
                if (!entry.empty()) {
                    entries.insert(entry);
                }
            }
        }
        return entries;
    }

    TempFolder folder;
};

TEST_F(JournalKilled, AtRandomInstantsLosesNothingAndLeavesALockTheNextTrainerTakes) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    std::set<std::string> held;  // every entry seen so far
    int kills = 0;
    int confirmed = 0;
    int confirmedLate = 0;  // in the second half: each killed trainer's lock was taken over
    for (int round = 0; round < kKills && !HasFailure(); ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            trainerLoop(journal(), round, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the trainer stopped by itself, status " << status;
        ++kills;

        const std::multiset<std::string> now = everyEntry();
        for (const std::string& entry : held) {
            EXPECT_TRUE(now.count(entry)) << "lost: " << entry << " (seed " << seed << ")";
        }
        int i = 0;
        while (read(pipeEnds[0], &i, sizeof i) == sizeof i) {
            ++confirmed;
            confirmedLate += round >= kKills / 2;
            EXPECT_TRUE(now.count(entryOf(round, i))) << "a returned append is lost: " << i;
        }
        close(pipeEnds[0]);
        held.insert(now.begin(), now.end());
    }
    RecordProperty("kills", kills);
    std::cout << kills << " kills, " << confirmed << " appends returned, " << held.size()
              << " entries kept (seed " << seed << ")\n";
    EXPECT_EQ(kills, kKills);
    EXPECT_GT(confirmedLate, 0) << "the trainers stopped getting the lock";

    // The next trainer gets the lock (a killed owner that had not yet written its name into
    // the lock file is judged by the stale time), and a clearing sweeps away what a killed one
    // left.
    appendJournalEntry(journal(), entryOf(kKills, 0));
    clearJournalFile(journal());
    for (const auto& item : fs::directory_iterator(folder.path())) {
        const std::string name = textOf(item.path().filename());
        EXPECT_TRUE(name == "Результаты.txt" || name == kJournalArchiveFolderName) << name;
    }
    for (const auto& item :
         fs::directory_iterator(pathIn(folder.path(), kJournalArchiveFolderName))) {
        EXPECT_TRUE(journalArchiveTime(textOf(item.path().filename())))
            << "left in the archive folder: " << item.path();
    }
    held.insert(entryOf(kKills, 0));
    const std::multiset<std::string> last = everyEntry();
    for (const std::string& entry : held) {
        EXPECT_TRUE(last.count(entry)) << "lost: " << entry;
    }
}

}  // namespace
}  // namespace quiz
