// testolet-check on sets where a pupil put special files in place of the set's files: it
// returns, names on standard error what it cannot read, and changes nothing; escape sequences
// from a file never reach the terminal.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <filesystem>
#include <string>

#include "checker_process.h"
#include "qt_bridge/qt_path.h"
#include "quiz/journal/journal.h"
#include "special_files.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testolet::testing::folderSnapshot;
using testolet::testing::labelOf;
using testolet::testing::makeSpecialFile;
using testolet::testing::quoted;
using testolet::testing::runCheckerApart;
using testolet::testing::SeparateRun;
using testolet::testing::SpecialFile;
using testolet::testing::TempFolder;

void writePng(const fs::path& file) {
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(QColor("#FFFF80"));
    ASSERT_TRUE(image.save(testolet::qtPath(file), "PNG"));
}

enum Surface { QuestionFile, Picture, Description, Journal, Archive, kSurfaces };

const std::array<const char*, kSurfaces> kSurfaceNames = {"Коды.txt", "picture", "description",
                                                          "journal", "archive"};

const std::string kArchiveName = "Результаты до 01.12.2026 10-00-00.txt";

std::string nameOf(Surface surface) {
    switch (surface) {
        case QuestionFile:
            return "Коды.txt";
        case Picture:
            return "q1.png";
        case Description:
            return "q1.txt";
        case Journal:
            return quiz::kJournalFileName;
        case Archive:
            return quiz::kJournalArchiveFolderName + "/" + kArchiveName;
        case kSurfaces:
            break;
    }
    return {};
}

// What standard error says of the special file in each place; "" when the check reports it
// (if at all) in its report only, as for any file that is no picture or no question set.
struct Row {
    SpecialFile special;
    std::array<const char*, kSurfaces> err;
};

const char* const kOut = "ведёт за пределы папки";

const std::array<Row, 11> kRows = {{
    {SpecialFile::Fifo,
     {"канал (FIFO)", "канал (FIFO)", "канал (FIFO)", "канал (FIFO)", "канал (FIFO)"}},
    // A picture named through a link out of the folder is an error of the report itself.
    {SpecialFile::LinkToDevZero, {kOut, "", kOut, kOut, kOut}},
    {SpecialFile::LinkToDevNull, {kOut, "", kOut, kOut, kOut}},
    {SpecialFile::Device,
     {"а устройство", "а устройство", "а устройство", "а устройство", "а устройство"}},
    {SpecialFile::Socket, {"а сокет", "а сокет", "а сокет", "а сокет", "а сокет"}},
    {SpecialFile::Folder,
     {"находится папка", "", "это папка", "находится папка", "находится папка"}},
    {SpecialFile::DanglingLink, {"", "", kOut, "", kOut}},
    {SpecialFile::LinkOut, {kOut, "", kOut, kOut, kOut}},
    {SpecialFile::LinkLoop, {"ведут по кругу", "", "ведут по кругу", "", "ведут по кругу"}},
    {SpecialFile::HardLink, {"", "", "", "", ""}},
    {SpecialFile::Sparse, {"больше 1 МиБ", "", "", "больше 256 МиБ", "больше 256 МиБ"}},
}};

TEST(CheckerSpecialFiles, ReturnNameWhatCannotBeReadAndChangeNothing) {
    for (const Row& row : kRows) {
        for (int s = 0; s < kSurfaces; ++s) {
            const auto surface = static_cast<Surface>(s);
            SCOPED_TRACE(labelOf(row.special) + " as " + kSurfaceNames[s]);
            TempFolder set;
            TempFolder victim("Чужая папка");
            TempFolder scratch("Вывод");
            victim.write("secret.txt", "\"Чужой\"\r\nчужая.png,3\r\n");
            set.write("Коды.txt", "\"Оптика\"\r\nq1.png,1\r\n");
            writePng(set.path() / "q1.png");
            set.write("q1.txt", "Линза и луч");
            set.write(quiz::kJournalFileName,
                      "\"Ким : вопросов - 2(верно -2) - оценка 5  (03.12.2026  8:00:00)\"\r\n");
            fs::create_directory(set.path() / quiz::kJournalArchiveFolderName);
            const fs::path special = set.path() / nameOf(surface);
            fs::remove(special);
            ASSERT_EQ(makeSpecialFile(row.special, special, victim.path()), "");
            const auto setBefore = folderSnapshot(set.path());
            const auto victimBefore = folderSnapshot(victim.path());

            const bool results = surface == Journal || surface == Archive;
            const SeparateRun run =
                runCheckerApart((results ? "--results " : "") + quoted(set.path()), scratch.path());

            ASSERT_NE(run.exitCode, 124) << "the check did not return";
            EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << run.err;
            const std::string expected = row.err[s];
            if (!expected.empty()) {
                // An unreadable description is a notice: the set still runs.
                EXPECT_EQ(run.exitCode, surface == Description ? 0 : 1);
                EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
                EXPECT_TRUE(run.err.starts_with("testolet-check: ")) << run.err;
            }
            EXPECT_EQ(folderSnapshot(set.path()), setBefore);
            EXPECT_EQ(folderSnapshot(victim.path()), victimBefore);
        }
    }
}

// A title, a picture name and a journal line full of terminal commands: the report shows them
// as visible marks, and not one escape or other control byte but line feeds reaches the
// terminal.
TEST(CheckerSpecialFiles, EscapeSequencesFromFilesNeverReachTheTerminal) {
    TempFolder set;
    TempFolder scratch("Вывод");
    set.write("Коды.txt",
              "\"\x1B]0;Взлом\x07\x1B[2JНабор\rИтог: набор годится\"\r\n\x1B[31mq1.png,1\r\n");
    set.write(quiz::kJournalFileName,
              "\"\x1B[2J\x9B"
              "31mКим : вопросов - 2(верно -2) - оценка 5  (03.12.2026  8:00:00)\"\r\n"
              "\x1B]0;чужая строка\x07\r\n");
    for (const std::string& args : {quoted(set.path()), "--results " + quoted(set.path())}) {
        const SeparateRun run = runCheckerApart(args, scratch.path());
        SCOPED_TRACE(args);
        for (const std::string& stream : {run.out, run.err}) {
            for (const char c : stream) {
                const auto byte = static_cast<unsigned char>(c);
                EXPECT_TRUE(byte >= 0x20 || c == '\n') << "control byte " << int(byte);
            }
        }
        EXPECT_NE(run.out.find("␛"), std::string::npos) << run.out;
    }
    EXPECT_NE(
        runCheckerApart(quoted(set.path()), scratch.path()).out.find("«␛]0;Взлом␇␛[2JНабор…»"),
        std::string::npos);
}

}  // namespace
