// UTF-8 names on their way to the system and back: a Cyrillic name the core writes is the name
// the system lists, and the core reads back what it wrote under it.
#include "quiz/text/file_path.h"

#include <cerrno>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testolet::testing::TempFolder;
namespace fs = std::filesystem;

std::set<std::string> listedNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(textOf(entry.path().filename()));
    }
    return names;
}

void writeThrough(const fs::path& path, OpenMode mode, const std::string& bytes) {
    const File file = openFile(path, mode);
    ASSERT_TRUE(file) << textOf(path) << ": " << std::strerror(errno);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
}

class FileNames : public ::testing::TestWithParam<std::string> {};

TEST_P(FileNames, ReachTheSystemAsWrittenAndComeBack) {
    const TempFolder folder;
    const std::string& name = GetParam();
    writeThrough(pathIn(folder.path(), name), OpenMode::Truncate, "bytes of " + name);
    EXPECT_EQ(listedNames(folder.path()), std::set<std::string>{name});
    EXPECT_EQ(readFileBytes(pathIn(folder.path(), name), name), "bytes of " + name);
    EXPECT_EQ(textOf(pathIn(folder.path(), name).filename()), name);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileNames,
                         ::testing::Values("Коды.txt", "Результаты.txt", "Ёлка и ёж №1.png",
                                           "Ґ є ї.bmp", "日本.png", "😀.gif", "plain.png"));

TEST(FileOpening, AppendAddsAtTheEndAndTruncateStartsFromEmpty) {
    const TempFolder folder;
    const fs::path path = pathIn(folder.path(), "Журнал.txt");
    writeThrough(path, OpenMode::Append, "один ");  // created when missing
    writeThrough(path, OpenMode::Append, "два");
    EXPECT_EQ(folder.read("Журнал.txt"), "один два");
    writeThrough(path, OpenMode::Truncate, "три");
    EXPECT_EQ(folder.read("Журнал.txt"), "три");
}

TEST(FileOpening, BytesGoThroughUnchanged) {
    const TempFolder folder;
    const std::string bytes("\"\xC0\"\r\n\n\r\x1A\0end",
                            10);  // no text mode may touch CR, LF or ^Z
    writeThrough(pathIn(folder.path(), "сырые"), OpenMode::Truncate, bytes);
    EXPECT_EQ(folder.read("сырые"), bytes);
}

TEST(FileOpening, AMissingFileGivesNoHandleAndSaysWhy) {
    const TempFolder folder;
    const File file = openFile(pathIn(folder.path(), "нет.txt"), OpenMode::Read);
    EXPECT_FALSE(file);
    EXPECT_EQ(errno, ENOENT);
}

#ifdef _WIN32
// Windows keeps names as UTF-16, which may hold a lone surrogate that is no character.
TEST(PathText, ALoneSurrogateOfAWindowsNameBecomesAReplacementCharacter) {
    EXPECT_EQ(textOf(fs::path(std::wstring{L'я', wchar_t(0xD800), L'.', L'p'})), "я\uFFFD.p");
    EXPECT_EQ(textOf(fs::path(std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)})), "😀");
}

TEST(PathText, MalformedUtf8CannotBecomeAWindowsName) {
    try {
        pathOf("\xC0\xAF.png");
        FAIL() << "a malformed name was taken";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileNotFound);
        EXPECT_NE(std::string(error.what()).find("UTF-8"), std::string::npos) << error.what();
    }
}
#else
// Linux keeps names as bytes: a name in another encoding, from a foreign disk, stays as it is.
TEST(PathText, BytesOfAForeignNameStayAsTheyAre) {
    const std::string windows1251 = "\xCA\xEE\xE4\xFB.txt";  // «Коды.txt» in Windows-1251
    EXPECT_EQ(pathOf(windows1251).native(), windows1251);
    EXPECT_EQ(textOf(fs::path(windows1251)), windows1251);
}
#endif

}  // namespace
}  // namespace quiz
