// The outbox when the journal cannot be written: a set folder made unwritable, the lock held
// by another trainer. Everything waits, in order, and is written once the fault is gone.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "quiz/journal/journal.h"
#include "quiz/journal/outbox.h"
#include "quiz/storage/file_lock.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using namespace std::chrono_literals;
using testolet::testing::permissionsAreEnforced;
using testolet::testing::TempFolder;
namespace fs = std::filesystem;

// n doubles as the last digit of the seconds, so it must stay a single digit: 2 gives 9:05:02,
// while 10 would give 9:05:010.
std::string lineOf(int n) {
    return "Ученик " + std::to_string(n) + " : вопросов - 2(верно -1) - оценка 3  (20.12.2026  " +
           "9:05:0" + std::to_string(n) + ")";
}

class OutboxFaults : public ::testing::Test {
  protected:
    OutboxFaults() : outbox(pathIn(home.path(), "Ожидают записи"), set.path()) {
        set.write("Коды.txt", "\"Набор\"\r\n");
        for (int n = 1; n <= 2; ++n) {
            outbox.add(outboxEntryFor(lineOf(n)));
        }
    }
    // This body runs before the members are destroyed, so the folder is writable again by the time
    // set is cleaned up, even if a test ends early.
    ~OutboxFaults() override { fs::permissions(set.path(), fs::perms::owner_all); }

    void expectBothWrittenOnce() {
        const OutboxDelivery delivery = deliverOutbox(outbox);
        EXPECT_EQ(delivery.written, 2) << delivery.failure;
        // The journal holds Windows-1251 bytes and lineOf gives UTF-8, hence the decoding.
        // Comparing the whole text catches a lost, repeated or reordered entry at once.
        EXPECT_EQ(decodeWindows1251(set.read(kJournalFileName)),
                  "\"" + lineOf(1) + "\"\r\n\"" + lineOf(2) + "\"\r\n");
        EXPECT_TRUE(outbox.waiting().empty());
        // A second delivery finds nothing left to write, so a delivered entry is not written
        // twice.
        EXPECT_EQ(deliverOutbox(outbox).written, 0);
    }

    // Declaration order matters: outbox is built from the paths of set and home, so both must come
    // before it.
    TempFolder set;
    TempFolder home{"Данные ученика"};
    Outbox outbox;
};

TEST_F(OutboxFaults, ASetFolderNotWritableKeepsEverythingWaiting) {
    if (!permissionsAreEnforced(set)) {
        GTEST_SKIP() << "root writes anywhere; the unprivileged run covers this case";
    }
    // Without the write permission no new file can be created in the folder, though it can still
    // be listed and read.
    fs::permissions(set.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const OutboxDelivery delivery = deliverOutbox(outbox);
    EXPECT_EQ(delivery.waiting, 2);
    EXPECT_NE(delivery.failure.find("нет права на запись"), std::string::npos) << delivery.failure;
    fs::permissions(set.path(), fs::perms::owner_all);
    expectBothWrittenOnce();
}

TEST_F(OutboxFaults, ALockHeldByAnotherTrainerKeepsEverythingWaiting) {
    const fs::path journal = pathIn(set.path(), kJournalFileName);
    {
        std::string reason;
        const auto held = FileLock::take(journal, {}, reason);
        ASSERT_TRUE(held) << reason;
        const OutboxDelivery delivery =
            deliverOutbox(outbox, {}, [](const OutboxEntry& entry, const fs::path& folder) {
                // The custom writer exists to pass a short LockTiming, since the lock stays held
                // for the whole delivery.
                writeToJournal(entry, folder, LockTiming{300ms, 100ms});
            });
        EXPECT_EQ(delivery.waiting, 2);
        EXPECT_NE(delivery.failure.find("Результаты.txt.lock"), std::string::npos)
            << delivery.failure;
        // The fixture makes no journal, so its absence shows that neither entry was written past
        // the lock.
        EXPECT_FALSE(fs::exists(journal));
    }
    // held went out of scope with the block above, which released the lock; inside the block this
    // delivery would fail too.
    expectBothWrittenOnce();
}

}  // namespace
}  // namespace quiz
