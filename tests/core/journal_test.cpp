#include "quiz/journal.h"

#include <functional>

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "quiz/error.h"
#include "quiz/quiz.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testolet::testing::FixedClock;
using testolet::testing::ScriptedDialogs;
using testolet::testing::TempFolder;

class Journal : public ::testing::Test {
  protected:
    std::string bytes() const { return folder.read("Результаты.txt"); }

    TempFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    Quiz quiz{dialogs, folder.path(), clock};
};

TEST_F(Journal, AppendWritesQuotedWindows1251LinesWithCrLf) {
    quiz.appendJournal("Ян : вопросов - 2(верно -1) - оценка 3  (19.12.2024  9:05:07)");
    quiz.appendJournal("Б, В");
    EXPECT_EQ(bytes(),
              "\"\xDF\xED : \xE2\xEE\xEF\xF0\xEE\xF1\xEE\xE2 - 2(\xE2\xE5\xF0\xED\xEE -1) - "
              "\xEE\xF6\xE5\xED\xEA\xE0 3  (19.12.2024  9:05:07)\"\r\n"
              "\"\xC1, \xC2\"\r\n");
    EXPECT_EQ(quiz.readJournal(),
              (std::vector<std::string>{
                  "Ян : вопросов - 2(верно -1) - оценка 3  (19.12.2024  9:05:07)", "Б, В"}));
}

TEST_F(Journal, ClearingLeavesOneEmptyEntryThatLaterLinesFollow) {
    quiz.appendJournal("old");
    quiz.clearJournal();
    EXPECT_EQ(bytes(), "\"\"\r\n");
    EXPECT_EQ(quiz.readJournal(), std::vector<std::string>{""});
    quiz.appendJournal("a");
    quiz.appendJournal("b");
    EXPECT_EQ(quiz.readJournal(), (std::vector<std::string>{"", "a", "b"}));
}

TEST_F(Journal, ClearingCreatesAMissingJournal) {
    quiz.clearJournal();
    EXPECT_EQ(bytes(), "\"\"\r\n");
}

TEST_F(Journal, AnOpenLastLineOfAHandEditedJournalIsClosedFirst) {
    folder.write("Результаты.txt", "\"a\"\r\nedited by hand");
    quiz.appendJournal("b");
    EXPECT_EQ(bytes(), "\"a\"\r\nedited by hand\r\n\"b\"\r\n");
    EXPECT_EQ(quiz.readJournal(), (std::vector<std::string>{"a", "edited by hand", "b"}));
}

TEST_F(Journal, AJournalThatDoesNotExistReadsAsEmpty) {
    EXPECT_TRUE(quiz.readJournal().empty());
    EXPECT_FALSE(std::filesystem::exists(quiz.journalPath()));
}

TEST_F(Journal, QuotesInANameAreDoubledAndComeBackWhole) {
    const std::string line = "Иван \"Ваня\", 9\"Б : вопросов - 1(верно -1)";
    quiz.appendJournal(line);
    EXPECT_EQ(bytes().substr(0, 9), "\"\xC8\xE2\xE0\xED \"\"\xC2");
    EXPECT_EQ(quiz.readJournal(), std::vector<std::string>{line});
}

TEST_F(Journal, AHandWrittenJournalReadsFieldByField) {
    folder.write("Результаты.txt", "no quotes, two fields\r\n12\r\n\"ok\"\r\n");
    EXPECT_EQ(quiz.readJournal(),
              (std::vector<std::string>{"no quotes", "two fields", "12", "ok"}));
}

TEST_F(Journal, AFolderInPlaceOfTheJournalFailsToWriteNamingIt) {
    std::filesystem::create_directory(quiz.journalPath());
    using Write = std::pair<ErrorKind, std::function<void()>>;
    for (const auto& [kind, write] :
         {Write(ErrorKind::JournalNotWritable, [&] { quiz.appendJournal("x"); }),
          Write(ErrorKind::JournalNotCleared, [&] { quiz.clearJournal(); })}) {
        try {
            write();
            ADD_FAILURE() << "no error";
        } catch (const QuizError& error) {
            EXPECT_EQ(error.kind(), kind);
            EXPECT_NE(std::string(error.what()).find("Результаты.txt"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find("папка"), std::string::npos) << error.what();
        }
    }
}

TEST_F(Journal, AMissingFolderFailsToWrite) {
    Quiz elsewhere(dialogs, folder.path() / "нет такой папки", clock);
    EXPECT_THROW(elsewhere.appendJournal("x"), QuizError);
    EXPECT_THROW(elsewhere.clearJournal(), QuizError);
}

TEST_F(Journal, AReadOnlyJournalKeepsItsLines) {
    if (!testolet::testing::permissionsAreEnforced(folder)) {
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    quiz.appendJournal("kept");
    const std::string before = bytes();
    std::filesystem::permissions(quiz.journalPath(), std::filesystem::perms::owner_read);
    try {
        quiz.appendJournal("lost");
        ADD_FAILURE() << "no error";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::JournalNotWritable);
        EXPECT_NE(std::string(error.what()).find("нет права на запись"), std::string::npos);
    }
    EXPECT_EQ(bytes(), before);
}

TEST_F(Journal, AReadOnlyFolderCannotTakeANewJournal) {
    if (!testolet::testing::permissionsAreEnforced(folder)) {
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    std::filesystem::permissions(
        folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(quiz.appendJournal("x"), QuizError);
    EXPECT_THROW(quiz.clearJournal(), QuizError);
}

TEST(JournalFile, ATextWindows1251CannotHoldIsRefusedAndNothingIsWritten) {
    TempFolder folder;
    const auto path = folder.path() / "j.txt";
    appendJournalEntry(path, "one");
    EXPECT_THROW(appendJournalEntry(path, "日本"), QuizError);
    EXPECT_EQ(folder.read("j.txt"), "\"one\"\r\n");
}

}  // namespace
}  // namespace quiz
