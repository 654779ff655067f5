// The results journal under faults of the disk and odd names: each graded test either adds
// exactly its line or leaves the journal byte for byte as it was, with a clear message.
#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "quiz/session/quiz.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testolet::testing::FixedClock;
using testolet::testing::ScriptedDialogs;
using testolet::testing::TempFolder;
namespace fs = std::filesystem;

const std::vector<std::string> kEarlierLines = {
    "Первый : вопросов - 2(верно -1) - оценка 3  (18.12.2024  8:00:00)",
    "Второй : вопросов - 1(верно -1) - оценка 5  (18.12.2024  8:10:00)"};

const char* const kRootIgnoresPermissions =
    "file permissions do not hold for this user (root); the unprivileged run covers this test";

class JournalFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write("Коды.txt", "Т\r\na.png,1\r\nb.png,2\r\nc.png,3\r\n");
        quiz.loadQuestionFile();
    }
    // A journal that already holds two graded tests.
    void writeEarlierLines() {
        for (const std::string& line : kEarlierLines) {
            quiz.appendJournal(line);
        }
    }
    // A whole test of two questions answered with button 1; returns its record line, which the
    // caller appends.
    std::string gradeATest(const std::string& name) {
        quiz.startNewTest();
        dialogs.replies = {"2"};
        EXPECT_TRUE(quiz.registerUser(name));
        for (int i = 0; i < 2; ++i) {
            quiz.nextQuestion();
            quiz.submitAnswer(1);
        }
        return quiz.finishTest(name).recordLine;
    }
    std::string journalBytes() const { return folder.read("Результаты.txt"); }
    // The append fails with a journal error that names the file and says why.
    void expectAppendRefused(const std::string& line, const std::string& reason) {
        try {
            quiz.appendJournal(line);
            ADD_FAILURE() << "the append succeeded";
        } catch (const QuizError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::JournalNotWritable);
            EXPECT_NE(std::string(error.what()).find("Результаты.txt"), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
    bool permissionsHold() const { return testolet::testing::permissionsAreEnforced(folder); }

    TempFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    Quiz quiz{dialogs, folder.path(), clock};
};

TEST_F(JournalFaults, AReadOnlyJournalPermissionKeepsItsLinesAndTakesTheNextTestLater) {
    if (!permissionsHold()) {
        GTEST_SKIP() << kRootIgnoresPermissions;
    }
    writeEarlierLines();
    const std::string before = journalBytes();
    fs::permissions(quiz.journalPath(), fs::perms::owner_read | fs::perms::group_read);
    expectAppendRefused(gradeATest("Лишний"), "нет права на запись");
    EXPECT_EQ(journalBytes(), before);
    // Nor is a journal the teacher made read-only replaced by a clearing.
    try {
        quiz.clearJournal();
        ADD_FAILURE() << "a read-only journal was cleared";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::JournalNotCleared);
        EXPECT_NE(std::string(error.what()).find("нет права на запись"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(journalBytes(), before);
    EXPECT_FALSE(fs::exists(pathIn(folder.path(), "Архив журнала")));

    fs::permissions(quiz.journalPath(), fs::perms::owner_read | fs::perms::owner_write);
    const std::string later = gradeATest("Позже");
    quiz.appendJournal(later);
    std::vector<std::string> expected = kEarlierLines;
    expected.push_back(later);
    EXPECT_EQ(quiz.readJournal(), expected);
}

TEST_F(JournalFaults, AFolderWithoutWritePermissionCreatesNoJournal) {
    if (!permissionsHold()) {
        GTEST_SKIP() << kRootIgnoresPermissions;
    }
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    expectAppendRefused(gradeATest("Ученик"), "нет права на запись");
    EXPECT_THROW(quiz.clearJournal(), QuizError);
    EXPECT_FALSE(fs::exists(quiz.journalPath()));
    EXPECT_TRUE(quiz.readJournal().empty());
}

// A school folder that pupils may not write in, with a journal they may: grading still records.
// A clearing needs a place for its archive: without one it is refused and the lines stay; in
// an archive folder the teacher opened for writing it archives and empties the journal.
TEST_F(JournalFaults, AFolderWithoutWritePermissionStillTakesLinesInAWritableJournal) {
    if (!permissionsHold()) {
        GTEST_SKIP() << kRootIgnoresPermissions;
    }
    writeEarlierLines();
    const fs::path archiveFolder = pathIn(folder.path(), "Архив журнала");
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string line = gradeATest("Ученик");
    quiz.appendJournal(line);
    std::vector<std::string> expected = kEarlierLines;
    expected.push_back(line);
    EXPECT_EQ(quiz.readJournal(), expected);

    try {
        quiz.clearJournal();
        ADD_FAILURE() << "cleared without an archive";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::JournalNotCleared);
        EXPECT_NE(std::string(error.what()).find("Архив журнала"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("нет права на запись"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(quiz.readJournal(), expected);

    fs::permissions(folder.path(), fs::perms::owner_all);
    fs::create_directory(archiveFolder);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string before = journalBytes();
    quiz.clearJournal();
    EXPECT_EQ(quiz.readJournal(), std::vector<std::string>{""});
    ASSERT_EQ(std::distance(fs::directory_iterator(archiveFolder), fs::directory_iterator()), 1);
    EXPECT_EQ(folder.read("Архив журнала/" +
                          textOf(fs::directory_iterator(archiveFolder)->path().filename())),
              before);
}

TEST_F(JournalFaults, AFolderInPlaceOfTheJournalCannotBeReadAndSaysSo) {
    fs::create_directory(quiz.journalPath());
    try {
        quiz.readJournal();
        FAIL() << "a folder was read as the journal";
    } catch (const QuizError& error) {
        EXPECT_NE(std::string(error.what()).find("Результаты.txt"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("папка"), std::string::npos) << error.what();
    }
}

// A link to a device out of the folder in the journal's place (/dev/full, which answers every
// write with a full disk) is refused before a byte is written, by the append and the clearing.
TEST_F(JournalFaults, ALinkToADeviceAsTheJournalIsRefusedWithAClearReason) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    fs::create_symlink("/dev/full", quiz.journalPath());
    const std::string reason = "это символическая ссылка, которая ведёт за пределы папки";
    expectAppendRefused(gradeATest("Ученик"), reason);
    try {
        quiz.clearJournal();
        ADD_FAILURE() << "clearing a device succeeded";
    } catch (const QuizError& error) {
        EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_symlink(quiz.journalPath()));
}

// The disk fills up in the middle of a line: only part of it reaches the file.
#ifndef _WIN32
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};
#else
// Windows limits no process to a file size; the tests that need it are not run there.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(unsigned long long) { ADD_FAILURE() << "no file size limit here"; }
};
#endif

TEST_F(JournalFaults, ALineCutShortByAFullDiskIsTakenBackWhole) {
    writeEarlierLines();
    const std::string before = journalBytes();
    const std::string line = gradeATest("Ученик");
    {
        const FileSizeLimit limit(before.size() + 10);
        expectAppendRefused(line, "слишком велик");
    }
    EXPECT_EQ(journalBytes(), before);
    quiz.appendJournal(line);
    std::vector<std::string> expected = kEarlierLines;
    expected.push_back(line);
    EXPECT_EQ(quiz.readJournal(), expected);
}

TEST_F(JournalFaults, AClearingCutShortKeepsTheOldLines) {
    writeEarlierLines();
    const std::string before = journalBytes();
    {
        const FileSizeLimit limit(2);
        try {
            quiz.clearJournal();
            ADD_FAILURE() << "the clearing succeeded";
        } catch (const QuizError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::JournalNotCleared);
            EXPECT_NE(std::string(error.what()).find("слишком велик"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(journalBytes(), before);
    const std::string line = gradeATest("Ученик");
    quiz.appendJournal(line);
    std::vector<std::string> expected = kEarlierLines;
    expected.push_back(line);
    EXPECT_EQ(quiz.readJournal(), expected);
}

struct NameCase {
    const char* label;
    std::string name;
};

class OddNames : public JournalFaults, public ::testing::WithParamInterface<NameCase> {};

// Whatever the pupil typed as a name reaches the journal whole, after the earlier lines, and
// comes back whole; a line past 4 KiB comes back as its first 4 KiB, marked as cut.
TEST_P(OddNames, ComeBackWholeAfterTheEarlierLines) {
    writeEarlierLines();
    const std::string before = journalBytes();
    const std::string line = gradeATest(GetParam().name);
    ASSERT_EQ(line.substr(0, GetParam().name.size()), GetParam().name);
    quiz.appendJournal(line);
    EXPECT_EQ(journalBytes().substr(0, before.size()), before);
    std::vector<std::string> expected = kEarlierLines;
    // "Ж,\"" is four bytes, so 4 KiB end between two of them.
    expected.push_back(line.size() <= 4096
                           ? line
                           : line.substr(0, 4096) + "… [запись обрезана: в ней " +
                                 std::to_string(line.size()) + " байт, показаны первые 4 КиБ]");
    EXPECT_EQ(quiz.readJournal(), expected);
    quiz.appendJournal(gradeATest("Следующий"));
    EXPECT_EQ(quiz.readJournal().size(), kEarlierLines.size() + 2);
}

std::string tenThousandCharacters() {
    std::string name;
    for (int i = 0; i < 10000; ++i) {
        name += i % 3 == 0 ? "Ж" : i % 3 == 1 ? "," : "\"";
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddNames,
    ::testing::Values(NameCase{"Quotes", "Иван \"Ваня\" Петров"}, NameCase{"QuoteFirst", "\"Ваня"},
                      NameCase{"QuoteLast", "Ваня\""}, NameCase{"OnlyAQuote", "\""},
                      NameCase{"TwoQuotes", "\"\""}, NameCase{"Commas", "Петров, Иван, 11А"},
                      NameCase{"Tabs", "\tИван\tПетров\t"}, NameCase{"SpacesAround", "  Иван  "},
                      NameCase{"LineBreakInside", "Иван\r\nПетров"},
                      NameCase{"Windows1251Signs", "№ ё Ё € ‰ « » — Ґ"},
                      NameCase{"TenThousandCharacters", tenThousandCharacters()}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quiz
