// A trainer killed at any instant while it keeps results in its outbox and writes them to the
// journal: the next delivery writes what waits, and every result the outbox took is in the
// journal or its archives exactly once.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "quiz/journal/journal.h"
#include "quiz/journal/outbox.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using namespace std::chrono_literals;
using testolet::testing::TempFolder;
namespace fs = std::filesystem;

constexpr int kKills = 150;

std::string lineOf(int round, int i) {
    return "Ученик " + std::to_string(round) + "-" + std::to_string(i) +
           " : вопросов - 10(верно -7) - оценка 4  (20.12.2026  9:05:07)";
}

// Grades until killed: each result goes to the outbox (its number then to the pipe), then to
// the journal; now and then the journal is cleared.
[[noreturn]] void trainerLoop(const Outbox& outbox, const fs::path& journal, int round,
                              int confirmations) {
    const LockTiming timing{5000ms, 300ms};
    const auto writer = [&](const OutboxEntry& entry, const fs::path& setFolder) {
        writeToJournal(entry, setFolder, timing);
    };
    try {
        for (int i = 0;; ++i) {
            const OutboxEntry entry = outboxEntryFor(lineOf(round, i));
            outbox.add(entry);
            if (write(confirmations, &i, sizeof i) != sizeof i) {
                _exit(3);
            }
            deliverOutbox(outbox, entry.id, writer);
            if (i % 4 == 3) {
                clearJournalFile(journal, timing);
            }
        }
    } catch (const QuizError&) {
        _exit(2);
    }
}

// How often each entry stands in the journal and its archives.
std::map<std::string, int> entriesIn(const fs::path& setFolder) {
    std::map<std::string, int> count;
    for (const std::string& text : readJournalFile(pathIn(setFolder, kJournalFileName))) {
        ++count[text];
    }
    for (const auto& item : fs::directory_iterator(pathIn(setFolder, kJournalArchiveFolderName))) {
        for (const std::string& text : readJournalFile(item.path())) {
            ++count[text];
        }
    }
    count.erase("");  // the empty entry of each clearing
    return count;
}

TEST(OutboxKilled, EveryKeptResultReachesTheJournalOnce) {
    TempFolder set;
    TempFolder home("Данные ученика");
    set.write("Коды.txt", "\"Набор\"\r\n");
    const fs::path journal = pathIn(set.path(), kJournalFileName);
    fs::create_directory(pathIn(set.path(), kJournalArchiveFolderName));
    const Outbox outbox(pathIn(home.path(), "Ожидают записи"), set.path());
    std::mt19937 random(20261220);
    std::set<std::string> kept;
    for (int round = 0; round < kKills; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe[0]);
            trainerLoop(outbox, journal, round, pipe[1]);
        }
        close(pipe[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the trainer stopped by itself: " << status;
        int i = 0;
        while (read(pipe[0], &i, sizeof i) == sizeof i) {
            kept.insert(lineOf(round, i));
        }
        close(pipe[0]);
    }
    const OutboxDelivery last = deliverOutbox(outbox);
    EXPECT_TRUE(last.failure.empty()) << last.failure;
    EXPECT_TRUE(outbox.waiting().empty());

    const std::map<std::string, int> written = entriesIn(set.path());
    ASSERT_FALSE(kept.empty());
    for (const std::string& line : kept) {
        const auto found = written.find(line);
        EXPECT_TRUE(found != written.end()) << "lost: " << line;
    }
    for (const auto& [line, times] : written) {
        EXPECT_EQ(times, 1) << line;
    }
}

}  // namespace
}  // namespace quiz
