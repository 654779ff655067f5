// Runs the testolet-check program on small question sets made in temporary folders, with real
// pictures, and reads its report and exit code.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "checker_process.h"
#include "qt_bridge/qt_path.h"
#include "quiz/text/text_codec.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testolet::testing::ProgramRun;
using testolet::testing::quoted;
using testolet::testing::runChecker;
using testolet::testing::Streams;
using testolet::testing::TempFolder;

// A failed ASSERT_TRUE leaves this helper only, not the calling test, which goes on and fails at
// its own checks. The macro needs a function that returns void.
void writePng(const TempFolder& folder, const std::string& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor("#FFFF80"));
    ASSERT_TRUE(image.save(testolet::qtPath(folder.path() / name), "PNG"));
}

// The question file as a teacher's Windows editor saves it.
void writeQuestionFile(const TempFolder& folder, const std::string& utf8) {
    folder.write("Коды.txt", quiz::encodeWindows1251(utf8).bytes);
}

TEST(CheckerProgram, PassesAGoodSetAndReadsTheCurrentFolderByDefault) {
    TempFolder folder;
    // A picture of 649 × 257 passes without an error, while the next test has 700 × 300 reported
    // as larger than the picture field.
    writePng(folder, "q1.png", 649, 257);
    writePng(folder, "q2.png", 320, 120);
    writeQuestionFile(folder, "\"Оптика, часть 1\"\r\nq1.png,2\r\nq2.png,2\r\n");

    const ProgramRun named = runChecker(quoted(folder.path()));
    EXPECT_EQ(named.exitCode, 0) << named.output;
    EXPECT_NE(named.output.find("Ошибок не найдено."), std::string::npos) << named.output;
    // Two remarks stand beside exit code 0: remarks are printed but do not make a set unusable.
    EXPECT_NE(named.output.find("Замечания (2):"), std::string::npos) << named.output;
    EXPECT_NE(named.output.find("Кодировка файла: Windows-1251."), std::string::npos);
    // Both questions have the answer 2, so the tally is 2 for that number and 0 for the other
    // three.
    EXPECT_NE(named.output.find("Верные ответы по номерам: 1 — 0, 2 — 2, 3 — 0, 4 — 0."),
              std::string::npos)
        << named.output;
    // ends_with pins the verdict as the last line of the report, with one line end and nothing
    // after it.
    EXPECT_TRUE(
        named.output.ends_with("\nИтог: тест «Оптика, часть 1», 2 вопроса — набор годится.\n"))
        << named.output;

    // With no argument the program has only its working folder to go by, which runChecker sets
    // with cd. Equal output means the report does not depend on how the folder was given.
    const ProgramRun here = runChecker("", folder.path());
    EXPECT_EQ(here.exitCode, 0);
    EXPECT_EQ(here.output, named.output);
}

TEST(CheckerProgram, ListsEveryProblemOfABrokenSetAndExitsWithOne) {
    TempFolder folder;
    writePng(folder, "q1.png", 300, 100);
    // The capital Q is deliberate: the question file says q2.png, and the report must name the
    // spelling on disk.
    writePng(folder, "Q2.png", 300, 100);
    writePng(folder, "big.png", 700, 300);
    // The bytes open with the PNG signature, so the file looks like a picture until its contents
    // are decoded.
    folder.write("broken.png", "\x89PNG\r\n\x1A\nnot really a picture");
    writeQuestionFile(folder,
                      "Электричество\r\nq1.png,1\r\nq2.png,3\r\nbig.png,5\r\nbroken.png,2\r\n"
                      "lost.png,4\r\nq1.png,1\r\n");

    const ProgramRun run = runChecker(quoted(folder.path()));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::vector<std::string> lines = {
        "  строка 3, вопрос 2: картинка «q2.png» на диске называется «Q2.png»",
        "  строка 4, вопрос 3: картинка «big.png» размером 700 × 300 больше поля картинки",
        "  строка 4, вопрос 3: номер верного ответа «5», а нужно целое число от 1 до 4.",
        "  строка 5, вопрос 4: «broken.png» — не картинка, которую может показать тренажёр",
        "  строка 6, вопрос 5: картинки «lost.png» нет в папке.",
        "  строка 7, вопрос 6: картинка «q1.png» уже была у вопроса 1 (строка 2).",
    };
    // Each search starts at the previous match, so a line that comes too early counts as missing.
    // After a miss the position stays put, and the remaining lines are still checked from there.
    std::size_t from = 0;
    for (const std::string& line : lines) {
        const auto at = run.output.find(line, from);
        EXPECT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n"
                                         << run.output;
        from = at == std::string::npos ? from : at;
    }
    EXPECT_NE(run.output.find("Ошибки (6):"), std::string::npos) << run.output;
    // The image library's own complaints about broken.png stay out of the report.
    EXPECT_EQ(runChecker(quoted(folder.path()), {}, Streams::ErrorOnly).output, "");
    EXPECT_TRUE(run.output.ends_with(
        "\nИтог: тест «Электричество», 6 вопросов — набор не годится: 6 ошибок.\n"))
        << run.output;
}

TEST(CheckerProgram, NamesAUtf16FileAsUtf16) {
    TempFolder folder;
    writePng(folder, "q1.png", 300, 100);
    const std::u16string text = u"\uFEFFМеханика\r\nq1.png,2\r\n";  // as Notepad's «Юникод»
    folder.write("Коды.txt", std::string(reinterpret_cast<const char*>(text.data()),
                                         text.size() * sizeof(char16_t)));
    const ProgramRun run = runChecker(quoted(folder.path()));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("  строка 1: файл сохранён в кодировке UTF-16"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\nСведения:\n  Кодировка файла: UTF-16.\n"), std::string::npos)
        << run.output;
}

// An empty folder gives 1, the code of a set with errors, and not the 2 of bad usage: the argument
// itself is a valid folder.
TEST(CheckerProgram, AFolderWithoutQuestionFileIsNotUsable) {
    TempFolder folder;
    const ProgramRun run = runChecker(quoted(folder.path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("в папке нет файла вопросов «Коды.txt»."), std::string::npos)
        << run.output;
}

TEST(CheckerProgram, RefusesBadUsageWithExitTwo) {
    TempFolder folder;
    const std::string here = quoted(folder.path());
    // Two folders, an unknown option and a folder that does not exist are bad usage. Help prints
    // the same usage line but is a success, so its code is 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {here + " " + here, 2},
        {"--verbose", 2},
        {quoted(folder.path() / "нет такой"), 2},
        {"--help", 0},
    };
    for (const auto& [args, exitCode] : cases) {
        const ProgramRun run = runChecker(args);
        EXPECT_EQ(run.exitCode, exitCode) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("Использование: testolet-check [ПАПКА]"), std::string::npos)
            << args;
    }
    // A path that exists but is a plain file is refused like a missing folder.
    folder.write("file", "x");
    EXPECT_EQ(runChecker(quoted(folder.path() / "file")).exitCode, 2);
}

TEST(CheckerProgram, PassesTheDemoSet) {
    const fs::path demo = fs::path(TESTOLET_SOURCE_DIR) / "demo";
    if (!fs::exists(demo / "Коды.txt")) {
        GTEST_SKIP() << "no demo set in this tree";
    }
    const ProgramRun run = runChecker(quoted(demo));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Stricter than the exit code, which stays 0 when there are remarks.
    EXPECT_EQ(run.output.find("Замечания"), std::string::npos) << run.output;  // all described
}

}  // namespace
