// The outbox of a set: entries kept on the pupil's computer come back whole and in order, and a
// delivery writes each to the journal exactly once.
#include "quiz/journal/outbox.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quiz/journal/answer_log.h"
#include "quiz/journal/journal.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testolet::testing::TempFolder;
namespace fs = std::filesystem;

std::string line(int n) {
    return "Ученик " + std::to_string(n) + " : вопросов - 10(верно -7) - оценка 4  (20.12.2026  " +
           "9:05:0" + std::to_string(n) + ")";
}

std::vector<std::string> journalLinesOf(const OutboxEntry& entry) {
    std::vector<std::string> texts;
    for (const OutboxLine& l : entry.lines) {
        texts.push_back(l.file + "|" + l.text);
    }
    return texts;
}

class OutboxTest : public ::testing::Test {
  protected:
    OutboxTest() : outbox(pathIn(home.path(), "Ожидают записи"), set.path()) {
        set.write("Коды.txt", "\"Набор\"\r\n");
    }
    std::string journal() const { return set.read("Результаты.txt"); }
    std::vector<std::string> waitingLines() const {
        std::vector<std::string> lines;
        for (const OutboxEntry& entry : outbox.waiting()) {
            lines.push_back(entry.journalLine());
        }
        return lines;
    }

    TempFolder set;
    TempFolder home{"Данные ученика"};
    Outbox outbox;
};

TEST_F(OutboxTest, EntriesComeBackWholeOldestFirstUntilWritten) {
    // Texts of every kind, lines for other files of the set among them.
    const OutboxEntry first{"a1", {{"Результаты.txt", "Иван \"Ваня\"\tПетров, 11А\\"}}};
    const OutboxEntry second{"b2",
                             {{"Результаты.txt", line(2)},
                              {"Ответы.csv", "1;2;\"да\"\r\nвторая строка"},
                              {"Ответы.csv", ""}}};
    EXPECT_TRUE(outbox.waiting().empty());
    outbox.add(first);
    outbox.add(second);
    const auto waiting = outbox.waiting();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].id, "a1");
    EXPECT_EQ(journalLinesOf(waiting[0]), journalLinesOf(first));
    EXPECT_EQ(waiting[1].id, "b2");
    EXPECT_EQ(journalLinesOf(waiting[1]), journalLinesOf(second));
    EXPECT_EQ(waiting[1].journalLine(), line(2));

    // Another object for the same set, as after a restart, sees the same entries.
    const Outbox again(outbox.file().parent_path(), set.path());
    EXPECT_EQ(again.file(), outbox.file());
    outbox.markWritten("a1");
    ASSERT_EQ(again.waiting().size(), 1u);
    EXPECT_EQ(again.waiting()[0].id, "b2");
    EXPECT_TRUE(fs::exists(outbox.file()));
    again.markWritten("b2");
    EXPECT_TRUE(outbox.waiting().empty());
    EXPECT_FALSE(fs::exists(outbox.file()));  // nothing waits: nothing left behind
}

// A trainer killed in the middle of adding an entry leaves part of it: that entry was never
// kept, the earlier ones are whole, and a later one is added after it.
TEST_F(OutboxTest, AnEntryCutShortAtAnyByteIsSkippedAndTheEarlierOnesStay) {
    outbox.add(outboxEntryFor(line(1)));
    const std::string before = home.read("Ожидают записи/" + textOf(outbox.file().filename()));
    outbox.add({"cut", {{"Результаты.txt", line(2)}, {"Ответы.csv", "1;2"}}});
    const std::string after = home.read("Ожидают записи/" + textOf(outbox.file().filename()));
    ASSERT_GT(after.size(), before.size());
    for (std::size_t size = before.size(); size < after.size(); ++size) {
        home.write("Ожидают записи/" + textOf(outbox.file().filename()), after.substr(0, size));
        EXPECT_EQ(waitingLines(), std::vector<std::string>{line(1)}) << "cut at byte " << size;
    }
    outbox.add(outboxEntryFor(line(3)));
    EXPECT_EQ(waitingLines(), (std::vector<std::string>{line(1), line(3)}));

    // Cut short while the file itself was being made, its first line included.
    for (std::size_t size = 0; size < before.size(); ++size) {
        home.write("Ожидают записи/" + textOf(outbox.file().filename()), before.substr(0, size));
        const Outbox again(outbox.file().parent_path(), set.path());
        EXPECT_EQ(again.file(), outbox.file()) << "cut at byte " << size;
        EXPECT_TRUE(again.waiting().empty()) << "cut at byte " << size;
        again.add(outboxEntryFor(line(4)));
        EXPECT_EQ(waitingLines(), std::vector<std::string>{line(4)}) << "cut at byte " << size;
    }
}

TEST_F(OutboxTest, EachSetHasItsOwnOutboxWhateverItsFolderIsCalled) {
    outbox.add(outboxEntryFor(line(1)));
    TempFolder other;
    const Outbox otherOutbox(outbox.file().parent_path(), other.path());
    EXPECT_NE(otherOutbox.file(), outbox.file());
    EXPECT_TRUE(otherOutbox.waiting().empty());

#ifndef _WIN32  // a link to a folder needs rights a pupil lacks there
    const fs::path link = pathIn(other.path(), "ссылка на набор");
    fs::create_directory_symlink(set.path(), link);
    const Outbox throughLink(outbox.file().parent_path(), pathIn(link, "."));
    EXPECT_EQ(throughLink.file(), outbox.file());
    EXPECT_EQ(throughLink.waiting().size(), 1u);
#endif

    // A file of that name kept for another set (as if two names shared a hash) is left alone.
    home.write("Ожидают записи/" + textOf(otherOutbox.file().filename()),
               "Тестолёт: ожидают записи\t/другой набор\nentry\tx\t1\nline\tРезультаты.txt\tчужая\n"
               "end\tx\n");
    const Outbox beside(outbox.file().parent_path(), other.path());
    EXPECT_NE(beside.file(), otherOutbox.file());
    EXPECT_TRUE(beside.waiting().empty());
}

TEST_F(OutboxTest, AnOutboxThatCannotBeMadeSaysSo) {
    home.write("файл", "не папка");
    const Outbox blocked(pathIn(pathIn(home.path(), "файл"), "Ожидают записи"), set.path());
    try {
        blocked.add(outboxEntryFor(line(1)));
        ADD_FAILURE() << "kept under a file";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileNotWritable);
        EXPECT_NE(std::string(error.what()).find("не сохранён на этом компьютере"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(OutboxTest, ADeliveryWritesOldestFirstEachOnce) {
    appendJournalEntry(pathIn(set.path(), kJournalFileName), "раньше");
    for (int n = 1; n <= 3; ++n) {
        outbox.add(outboxEntryFor(line(n)));
    }
    const OutboxDelivery delivery = deliverOutbox(outbox);
    EXPECT_EQ(delivery.written, 3);
    EXPECT_EQ(delivery.waiting, 0);
    EXPECT_TRUE(delivery.failure.empty()) << delivery.failure;
    const std::string expected =
        "\"раньше\"\r\n\"" + line(1) + "\"\r\n\"" + line(2) + "\"\r\n\"" + line(3) + "\"\r\n";
    EXPECT_EQ(decodeWindows1251(journal()), expected);
    EXPECT_EQ(deliverOutbox(outbox).written, 0);
    EXPECT_EQ(decodeWindows1251(journal()), expected);
    EXPECT_FALSE(fs::exists(outbox.file()));
}

// A trainer that died after writing an entry and before noting it: the entry is found in the
// journal, or in the archive when the journal has been cleared since, and not written again.
TEST_F(OutboxTest, AnEntryAlreadyInTheJournalOrItsArchiveIsNotWrittenAgain) {
    const fs::path journalFile = pathIn(set.path(), kJournalFileName);
    for (int n = 1; n <= 3; ++n) {
        outbox.add(outboxEntryFor(line(n)));
    }
    appendJournalEntry(journalFile, line(1));
    clearJournalFile(journalFile);  // line 1 now only in the archive
    appendJournalEntry(journalFile, line(2));
    const OutboxDelivery delivery = deliverOutbox(outbox);
    EXPECT_EQ(delivery.alreadyThere, 2);
    EXPECT_EQ(delivery.written, 1);
    EXPECT_EQ(decodeWindows1251(journal()),
              "\"\"\r\n\"" + line(2) + "\"\r\n\"" + line(3) + "\"\r\n");
}

// The entry just added cannot be in the journal: a line alike in every letter (two tests of
// one name graded in one second) is written all the same.
TEST_F(OutboxTest, TheFreshEntryIsWrittenWithoutLookingForIt) {
    const fs::path journalFile = pathIn(set.path(), kJournalFileName);
    appendJournalEntry(journalFile, line(1));
    const OutboxEntry fresh = outboxEntryFor(line(1));
    outbox.add(fresh);
    const OutboxDelivery delivery = deliverOutbox(outbox, fresh.id);
    EXPECT_TRUE(delivery.freshWritten);
    EXPECT_EQ(decodeWindows1251(journal()), "\"" + line(1) + "\"\r\n\"" + line(1) + "\"\r\n");
}

// A share that is gone leaves its folder empty (an unmounted mount point) or takes it away:
// nothing is written there, every entry keeps waiting, in order, and is written once the set
// is back.
TEST_F(OutboxTest, ASetThatIsGoneGetsNothingAndEverythingWaits) {
    for (int n = 1; n <= 2; ++n) {
        outbox.add(outboxEntryFor(line(n)));
    }
    fs::remove(pathIn(set.path(), "Коды.txt"));
    OutboxDelivery delivery = deliverOutbox(outbox);
    EXPECT_EQ(delivery.waiting, 2);
    EXPECT_NE(delivery.failure.find("недоступна"), std::string::npos) << delivery.failure;
    // Nor does the result that reaches the journal without the outbox.
    EXPECT_THROW(writeToJournal(outboxEntryFor(line(3)), set.path()), QuizError);
    EXPECT_FALSE(fs::exists(pathIn(set.path(), kJournalFileName)));

    set.write("Коды.txt", "\"Набор\"\r\n");
    delivery = deliverOutbox(outbox);
    EXPECT_EQ(delivery.written, 2);
    EXPECT_EQ(decodeWindows1251(journal()), "\"" + line(1) + "\"\r\n\"" + line(2) + "\"\r\n");
}

// An entry that cannot be written stops the delivery: the later ones wait behind it, so the
// journal keeps the order in which the tests were graded.
TEST_F(OutboxTest, AnEntryThatCannotBeWrittenKeepsTheLaterOnesWaiting) {
    outbox.add(outboxEntryFor(line(1)));
    outbox.add(outboxEntryFor("Знак ☺ не из Windows-1251"));
    outbox.add(outboxEntryFor(line(3)));
    const OutboxDelivery delivery = deliverOutbox(outbox);
    EXPECT_EQ(delivery.written, 1);
    EXPECT_EQ(delivery.waiting, 2);
    EXPECT_NE(delivery.failure.find("Windows-1251"), std::string::npos) << delivery.failure;
    EXPECT_EQ(decodeWindows1251(journal()), "\"" + line(1) + "\"\r\n");
    EXPECT_EQ(waitingLines(), (std::vector<std::string>{"Знак ☺ не из Windows-1251", line(3)}));
}

// The answers travel with their grade. An answer log that cannot take them holds back no grade:
// the grade goes in, its answers wait apart, and they follow once the log can be written.
TEST_F(OutboxTest, AnswersTheLogCannotTakeWaitApartAndHoldBackNoGrade) {
    const auto answer = [](int place, int chosen) {
        return AnsweredQuestion{"20.12.2026", "9:05:01", "Ученик 1", "Набор", place, "q1.png",
                                "",           2,         chosen,     false,   4.5};
    };
    const std::vector<AnsweredQuestion> answers = {answer(1, 2), answer(2, 3)};
    const OutboxEntry first = outboxEntryFor(line(1), answers);
    EXPECT_EQ(first.answers(), answers);
    const fs::path log = pathIn(set.path(), kAnswerLogFileName);
    fs::create_directory(log);  // no file can be written there

    outbox.add(first);
    const OutboxDelivery delivery = deliverOutbox(outbox, first.id);
    EXPECT_TRUE(delivery.freshWritten);
    EXPECT_NE(delivery.freshAnswersFailure.find(textOf(log)), std::string::npos)
        << delivery.freshAnswersFailure;
    outbox.add(outboxEntryFor(line(2), {answer(1, 1)}));
    const OutboxDelivery later = deliverOutbox(outbox);
    EXPECT_EQ(later.waiting, 0);
    EXPECT_EQ(later.answersWaiting, 1);
    EXPECT_EQ(decodeWindows1251(journal()), "\"" + line(1) + "\"\r\n\"" + line(2) + "\"\r\n");
    // Each grade's answers wait as an entry of their own, with no journal line.
    EXPECT_EQ(waitingLines(), (std::vector<std::string>{"", ""}));

    fs::remove(log);
    EXPECT_EQ(deliverOutbox(outbox).written, 2);
    EXPECT_EQ(readAnswerLogFile(log).answers,
              (std::vector<AnsweredQuestion>{answer(1, 2), answer(2, 3), answer(1, 1)}));
    EXPECT_FALSE(fs::exists(outbox.file()));
    EXPECT_EQ(decodeWindows1251(journal()), "\"" + line(1) + "\"\r\n\"" + line(2) + "\"\r\n");
}

// A delivery that wrote an entry, or a part of it, without seeing its end: the answers were in
// the log when the share went away, or the trainer died between the grade and its answers. The
// next delivery writes what is missing and nothing twice, the archive of a clearing included.
TEST_F(OutboxTest, WhatAnEarlierDeliveryWroteIsNotWrittenAgainAndWhatItMissedIs) {
    const auto answer = [](int test, int place) {
        return AnsweredQuestion{"20.12.2026",
                                "9:05:0" + std::to_string(test),
                                "Ученик " + std::to_string(test),
                                "Набор",
                                place,
                                "q1.png",
                                "",
                                2,
                                1 + place % 4,
                                false,
                                3.5};
    };
    const fs::path log = pathIn(set.path(), kAnswerLogFileName);
    const fs::path journalFile = pathIn(set.path(), kJournalFileName);

    // Written whole, but the share went away before the answer log's write was seen to end.
    outbox.add(outboxEntryFor(line(1), {answer(1, 1), answer(1, 2)}));
    const OutboxWriter endNotSeen = [](const OutboxEntry& entry, const fs::path& folder) {
        writeToJournal(entry, folder);
        throw QuizError(ErrorKind::AnswerLogNotWritable, "связь с папкой прервалась");
    };
    EXPECT_EQ(deliverOutbox(outbox, {}, endNotSeen).written, 1);
    EXPECT_EQ(waitingLines(), (std::vector<std::string>{""}));  // its answers wait apart
    clearJournalFile(journalFile);                              // the log goes to the archive too

    // The grade in the journal, its answers nowhere: the trainer died in between.
    appendJournalEntry(journalFile, line(2));
    outbox.add(outboxEntryFor(line(2), {answer(2, 1)}));

    const OutboxDelivery delivery = deliverOutbox(outbox);
    EXPECT_EQ(delivery.alreadyThere, 1);
    EXPECT_EQ(delivery.written, 1);
    EXPECT_EQ(delivery.waiting, 0);
    EXPECT_FALSE(fs::exists(outbox.file()));
    EXPECT_EQ(decodeWindows1251(journal()), "\"\"\r\n\"" + line(2) + "\"\r\n");
    EXPECT_EQ(readAnswerLogFile(log).answers, (std::vector<AnsweredQuestion>{answer(2, 1)}));
    const std::vector<fs::path> archived = archivedAnswerLogs(set.path());
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(readAnswerLogFile(archived[0]).answers,
              (std::vector<AnsweredQuestion>{answer(1, 1), answer(1, 2)}));
}

// The archived logs looked at are the set folder's own: an archive folder or a file linked out
// of it is not read.
TEST_F(OutboxTest, ArchivedLogsLinkedOutOfTheSetFolderAreNotRead) {
    TempFolder elsewhere;
    elsewhere.write("Ответы до 20.12.2026 09-05-07.csv", "");
    fs::create_directory_symlink(elsewhere.path(), pathIn(set.path(), kJournalArchiveFolderName));
    EXPECT_TRUE(archivedAnswerLogs(set.path()).empty());
    fs::remove(pathIn(set.path(), kJournalArchiveFolderName));
    fs::create_directory(pathIn(set.path(), kJournalArchiveFolderName));
    fs::create_symlink(
        pathIn(elsewhere.path(), "Ответы до 20.12.2026 09-05-07.csv"),
        pathIn(pathIn(set.path(), kJournalArchiveFolderName), "Ответы до 20.12.2026 09-05-07.csv"));
    set.write(kJournalArchiveFolderName + "/Ответы до 21.12.2026 09-05-07.csv", "");
    const std::vector<fs::path> archived = archivedAnswerLogs(set.path());
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0].filename(), pathOf("Ответы до 21.12.2026 09-05-07.csv"));
}

}  // namespace
}  // namespace quiz
