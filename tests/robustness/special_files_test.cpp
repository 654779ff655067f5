// Special files in place of every file the core reads or writes in a set folder: a FIFO, links
// to /dev/zero and /dev/null, a device, a socket, a folder, a dangling link, a link out of the
// folder, a link loop, a hard link to a file elsewhere and a 2 GB sparse file. Each call returns
// (a guard kills it otherwise and fails), says what is wrong or does its work, leaves the set and
// its journal as they were and changes nothing outside the folder.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "quiz/class_results/class_journal.h"
#include "quiz/journal/journal.h"
#include "quiz/questions/picture_description.h"
#include "quiz/session/quiz.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "scripted_dialogs.h"
#include "special_files.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using namespace std::chrono_literals;
using testolet::testing::FixedClock;
using testolet::testing::folderSnapshot;
using testolet::testing::makeSpecialFile;
using testolet::testing::ScriptedDialogs;
using testolet::testing::SpecialFile;
using testolet::testing::TempFolder;
namespace fs = std::filesystem;

// The files of a set folder that the core opens, and what it does with each.
enum Surface {
    QuestionFile,   // the trainer loads «Коды.txt»
    JournalRead,    // the results panel reads the journal
    JournalAppend,  // a grade is written
    JournalClear,   // the journal is emptied
    LockFile,       // «Результаты.txt.lock» in the way of an append
    ArchiveFile,    // the class's results read an archive
    Description,    // the picture's description is read
    ArchiveClear,   // «Архив журнала» when the journal is emptied
    ArchiveRead,    // «Архив журнала» when the class's results are read
    kSurfaces
};

const std::array<const char*, kSurfaces> kSurfaceNames = {
    "Коды.txt", "journal read", "append",         "clearing",      "lock",
    "archive",  "description",  "archive folder", "archive folder"};

const std::string kArchiveName = "Результаты до 01.12.2026 10-00-00.txt";
const std::string kQuestions = "\"Оптика\"\r\nq1.png,1\r\nq2.png,2\r\n";
const std::string kJournal =
    "\"Ким : вопросов - 2(верно -2) - оценка 5  (03.12.2026  8:00:00)\"\r\n";
const std::string kSecret = "\"Чужой\"\r\nчужая картинка.png,3\r\n";

std::string nameOf(Surface surface) {
    switch (surface) {
        case QuestionFile:
            return "Коды.txt";
        case JournalRead:
        case JournalAppend:
        case JournalClear:
            return kJournalFileName;
        case LockFile:
            return kJournalFileName + ".lock";
        case ArchiveFile:
            return kJournalArchiveFolderName + "/" + kArchiveName;
        case Description:
            return "q1.txt";
        case ArchiveClear:
        case ArchiveRead:
            return kJournalArchiveFolderName;
        case kSurfaces:
            break;
    }
    return {};
}

// What each surface says for the special file: a part of its message, or "" for a call that
// does its work.
struct Row {
    const char* label;
    SpecialFile special;
    std::array<const char*, kSurfaces> expected;
};

const char* const kOut = "ведёт за пределы папки";
const char* const kLoop = "ведут по кругу";

const char* const kFile = "на месте папки находится файл";
const char* const kNotFolder = "это файл, а не папка";

const std::array<Row, 12> kRows = {{
    {"FIFO",
     SpecialFile::Fifo,
     {"канал (FIFO)", "канал (FIFO)", "канал (FIFO)", "канал (FIFO)", "", "канал (FIFO)",
      "канал (FIFO)", kFile, kNotFolder}},
    {"link to /dev/zero",
     SpecialFile::LinkToDevZero,
     {kOut, kOut, kOut, kOut, "", kOut, kOut, kFile, kOut}},
    {"link to /dev/null",
     SpecialFile::LinkToDevNull,
     {kOut, kOut, kOut, kOut, "", kOut, kOut, kFile, kOut}},
    {"device",
     SpecialFile::Device,
     {"а устройство", "а устройство", "а устройство", "а устройство", "", "а устройство",
      "а устройство", kFile, kNotFolder}},
    {"socket",
     SpecialFile::Socket,
     {"а сокет", "а сокет", "не обычный файл", "а сокет", "", "а сокет", "а сокет", kFile,
      kNotFolder}},
    // A folder is what the archive folder should be.
    {"folder",
     SpecialFile::Folder,
     {"находится папка", "находится папка", "находится папка", "находится папка", "",
      "находится папка", "это папка", "", ""}},
    // A journal or archive folder not there yet reads as none; an append or a clearing would
    // create what the link names, outside.
    // The results readers name an archive folder they cannot follow instead of skipping it.
    {"dangling link",
     SpecialFile::DanglingLink,
     {kOut, "", kOut, kOut, "", kOut, kOut, kOut, kOut}},
    {"link out of the folder",
     SpecialFile::LinkOut,
     {kOut, kOut, kOut, kOut, "", kOut, kOut, kFile, kOut}},
    {"link to a folder outside",
     SpecialFile::LinkToFolderOut,
     {kOut, kOut, kOut, kOut, "", kOut, kOut, kOut, kOut}},
    {"link loop", SpecialFile::LinkLoop, {kLoop, "", kLoop, kLoop, "", kLoop, kLoop, kLoop, kLoop}},
    // Reading a file with a second name elsewhere is harmless; writing it in place is not. A
    // clearing gives the journal's file to the archive and puts a new one in its place.
    {"hard link",
     SpecialFile::HardLink,
     {"", "", "жёсткие ссылки", "", "", "", "", kFile, kNotFolder}},
    // An append reads only the journal's ends; a clearing moves it to the archive whole.
    {"2 GB sparse file",
     SpecialFile::Sparse,
     {"больше 1 МиБ", "больше 256 МиБ", "", "", "", "больше 256 МиБ", "", kFile, kNotFolder}},
}};

// Runs call in a child process: what it returned or threw, or that it did not return in time.
std::string guarded(const std::function<std::string()>& call) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string outcome;
        try {
            outcome = "done " + call();
        } catch (const std::exception& error) {
            outcome = error.what();
        }
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string outcome;
    pollfd wait{pipeEnds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + 30s;  // each call takes milliseconds
    bool hung = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms || ::poll(&wait, 1, static_cast<int>(left.count())) == 0) {
            hung = true;
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        outcome.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    if (hung) {
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
    return hung ? "HUNG" : outcome;
}

std::string call(Surface surface, const fs::path& folder) {
    ScriptedDialogs dialogs;
    FixedClock clock;
    Quiz quiz(dialogs, folder, clock);
    const fs::path journal = pathIn(folder, kJournalFileName);
    switch (surface) {
        case QuestionFile:
            return quiz.loadQuestionFile();
        case JournalRead:
            return std::to_string(quiz.readJournal().size()) + " entries";
        case JournalAppend:
        case LockFile:
            appendJournalEntry(journal, "Новая запись", {5000ms, 300ms});
            return "appended";
        case JournalClear:
        case ArchiveClear:
            clearJournalFile(journal, {5000ms, 300ms});
            return "cleared";
        case ArchiveFile:
        case ArchiveRead: {
            const ClassJournal read = readClassJournal(folder);
            if (!read.failures.empty()) {
                throw QuizError(ErrorKind::FileUnreadable, read.failures.front().message);
            }
            return std::to_string(read.records.size()) + " records";
        }
        case Description: {
            const PictureDescription description = readPictureDescription(pathIn(folder, "q1.png"));
            if (description.status == PictureDescription::Status::Unreadable) {
                throw QuizError(ErrorKind::FileUnreadable, description.text);
            }
            return description.text;
        }
        case kSurfaces:
            break;
    }
    return {};
}

TEST(SpecialFiles, EveryFileOfTheSetIsRefusedOrUsedSafelyAndNothingOutsideChanges) {
    for (const Row& row : kRows) {
        for (int s = 0; s < kSurfaces; ++s) {
            const auto surface = static_cast<Surface>(s);
            SCOPED_TRACE(std::string(row.label) + " as " + kSurfaceNames[s]);
            TempFolder set;
            TempFolder victim("Чужая папка");
            victim.write("secret.txt", kSecret);
            fs::create_directory(victim.path() / "подпапка");
            victim.write("подпапка/ещё.txt", "ещё");
            set.write("Коды.txt", kQuestions);
            set.write("q1.png", "not really a picture");
            set.write("q1.txt", "Линза и луч");
            set.write(kJournalFileName, kJournal);
            fs::create_directory(pathIn(set.path(), kJournalArchiveFolderName));
            const fs::path special = pathIn(set.path(), nameOf(surface));
            fs::remove(special);
            ASSERT_EQ(makeSpecialFile(row.special, special, victim.path()), "");
            const auto victimBefore = folderSnapshot(victim.path());
            const auto setBefore = folderSnapshot(set.path());

            const std::string outcome = guarded([&] { return call(surface, set.path()); });

            ASSERT_NE(outcome, "HUNG");
            const std::string expected = row.expected[s];
            if (expected.empty()) {
                EXPECT_TRUE(outcome.starts_with("done ")) << outcome;
            } else {
                EXPECT_FALSE(outcome.starts_with("done ")) << outcome;
                EXPECT_NE(outcome.find(expected), std::string::npos) << outcome;
                EXPECT_EQ(folderSnapshot(set.path()), setBefore) << "a refusal changed the set";
            }
            EXPECT_EQ(folderSnapshot(victim.path()), victimBefore) << "changed outside the folder";
            if (surface != QuestionFile) {
                EXPECT_EQ(set.read("Коды.txt"), kQuestions);
            }
            if (surface != JournalAppend && surface != JournalClear && surface != JournalRead &&
                surface != LockFile && surface != ArchiveClear) {
                EXPECT_EQ(set.read(kJournalFileName), kJournal);
            }
            if (surface == ArchiveClear && expected.empty()) {  // the journal, into the archive
                EXPECT_EQ(set.read(kJournalFileName), "\"\"\r\n");
                std::string archived;
                for (const auto& item : fs::directory_iterator(special)) {
                    archived += set.read(textOf(item.path().lexically_relative(set.path())));
                }
                EXPECT_EQ(archived, kJournal);
            }
            if (surface == LockFile) {
                EXPECT_EQ(set.read(kJournalFileName), kJournal + "\"Новая запись\"\r\n");
                EXPECT_FALSE(fs::exists(fs::symlink_status(special)));
            }
        }
    }
}

// A folder where no lock file can be made puts the lock on the journal itself; a FIFO there is
// refused at once, not waited on for a reader. Root writes anywhere: the unprivileged run of
// the permission tests covers this.
TEST(SpecialFiles, AFifoJournalInAReadOnlyFolderIsRefusedAtOnce) {
    TempFolder set;
    if (!testolet::testing::permissionsAreEnforced(set)) {
        GTEST_SKIP() << "file permissions do not hold for root";
    }
    const fs::path journal = pathIn(set.path(), kJournalFileName);
    ASSERT_EQ(makeSpecialFile(SpecialFile::Fifo, journal, set.path()), "");
    fs::permissions(set.path(), fs::perms::owner_write, fs::perm_options::remove);
    const std::string outcome = guarded([&] {
        appendJournalEntry(journal, "Новая запись", {2000ms, 300ms});
        return std::string("appended");
    });
    fs::permissions(set.path(), fs::perms::owner_write, fs::perm_options::add);
    ASSERT_NE(outcome, "HUNG");
    EXPECT_NE(outcome.find("канал (FIFO)"), std::string::npos) << outcome;
}

// A link that stays inside the folder is the teacher's own: the journal is written and cleared
// through it, and it stays a link.
TEST(SpecialFiles, AJournalLinkedInsideTheFolderIsWrittenAndClearedThroughTheLink) {
    TempFolder set;
    set.write("Журнал 9Б.txt", kJournal);
    const fs::path journal = pathIn(set.path(), kJournalFileName);
    fs::create_symlink(pathOf("Журнал 9Б.txt"), journal);
    appendJournalEntry(journal, "Новая запись", {2000ms, 300ms});
    EXPECT_EQ(set.read("Журнал 9Б.txt"), kJournal + "\"Новая запись\"\r\n");
    clearJournalFile(journal, {2000ms, 300ms});
    EXPECT_TRUE(fs::is_symlink(journal));
    EXPECT_EQ(set.read("Журнал 9Б.txt"), "\"\"\r\n");
    std::string archived;
    for (const auto& item : fs::directory_iterator(pathIn(set.path(), kJournalArchiveFolderName))) {
        archived += set.read(textOf(item.path().lexically_relative(set.path())));
    }
    EXPECT_EQ(archived, kJournal + "\"Новая запись\"\r\n");
}

}  // namespace
}  // namespace quiz
