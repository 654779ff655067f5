// The text that describes a question's picture: where it lies and how it is read.
#include "quiz/questions/picture_description.h"

#include <gtest/gtest.h>

#include "quiz/text/text_codec.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using Status = PictureDescription::Status;
namespace fs = std::filesystem;

// Both names are compared as paths, not as plain strings.
struct PathCase {
    const char* picture;
    const char* description;
};

class DescriptionPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(DescriptionPath, IsThePicturesBaseNameWithTxtBesideIt) {
    EXPECT_EQ(pictureDescriptionPath(GetParam().picture), fs::path(GetParam().description));
}

// Just the last extension gives way, in either letter case, and the folder stays: «a.b.jpg»
// becomes «a.b.txt», while «q01», which has none, gains «.txt».
INSTANTIATE_TEST_SUITE_P(Names, DescriptionPath,
                         ::testing::Values(PathCase{"q01.png", "q01.txt"},
                                           PathCase{"рис/q01.PNG", "рис/q01.txt"},
                                           PathCase{"/наборы/a.b.jpg", "/наборы/a.b.txt"},
                                           PathCase{"q01", "q01.txt"},
                                           PathCase{"Рисунок 1.gif", "Рисунок 1.txt"}));

// The bytes are a std::string because one case holds a zero byte. The name ends up in the test's
// own name, so it must be unique and made of letters, digits and underscores.
struct ReadCase {
    const char* name;
    std::string bytes;
    Status status;
    std::string text;
};

class DescriptionText : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DescriptionText, IsReadAsUtf8OrWindows1251AndTidied) {
    testolet::testing::TempFolder folder;
    folder.write("q01.txt", GetParam().bytes);
    // No q01.png is ever written: the reader has to find the text from the picture's name alone.
    const PictureDescription description = readPictureDescription(folder.path() / "q01.png");
    EXPECT_EQ(description.status, GetParam().status);
    EXPECT_EQ(description.text, GetParam().text);
    EXPECT_FALSE(description.cut);
    EXPECT_EQ(description.file, folder.path() / "q01.txt");
}

// In the Windows-1251 case \xD1 opens a two-byte UTF-8 letter that \xF5 cannot complete, so the
// bytes are not valid UTF-8 and are read the other way. Byte order marks vanish wherever they
// stand, \r\n and a lone \r both become \n, and blanks at the ends go. The control case gives its
// length, 5, because a C string would end at the zero byte, and splits its literal because \x1Bc
// would be read as one escape; each control byte turns into a blank.
INSTANTIATE_TEST_SUITE_P(
    Files, DescriptionText,
    ::testing::Values(ReadCase{"utf8", "График скорости: прямая от 2 до 10 м/с.", Status::Read,
                               "График скорости: прямая от 2 до 10 м/с."},
                      ReadCase{"utf8_bom", "\xEF\xBB\xBFСхема цепи", Status::Read, "Схема цепи"},
                      ReadCase{"marks_once_more",
                               "\xEF\xBB\xBF\xEF\xBB\xBF \xEF\xBB\xBFСхема\xEF\xBB\xBF цепи",
                               Status::Read, "Схема цепи"},
                      ReadCase{"only_marks", "\xEF\xBB\xBF\xEF\xBB\xBF", Status::Empty, ""},
                      ReadCase{"windows1251", "\xD1\xF5\xE5\xEC\xE0", Status::Read, "Схема"},
                      ReadCase{"crlf_and_blanks", "  Строка 1\r\nСтрока 2\rСтрока 3\r\n\r\n",
                               Status::Read, "Строка 1\nСтрока 2\nСтрока 3"},
                      ReadCase{"control_bytes",
                               std::string("a\0b\x1B"
                                           "c",
                                           5),
                               Status::Read, "a b c"},
                      ReadCase{"blanks_only", " \r\n\t ", Status::Empty, ""},
                      ReadCase{"empty", "", Status::Empty, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureDescription, NoFileBesideThePictureIsMissing) {
    testolet::testing::TempFolder folder;
    // A description of another picture, so that a reader taking whatever text file lies in the
    // folder would fail here.
    folder.write("q02.txt", "не та картинка");
    const PictureDescription description = readPictureDescription(folder.path() / "q01.png");
    EXPECT_EQ(description.status, Status::Missing);
    EXPECT_EQ(description.text, "");
}

// The description's path for q01.txt is q01.txt itself. The file exists, yet the answer is
// Missing, so a picture's own bytes are not taken for its description.
TEST(PictureDescription, APictureNamedTxtIsNotItsOwnDescription) {
    testolet::testing::TempFolder folder;
    folder.write("q01.txt", "картинка с неверным расширением");
    EXPECT_EQ(readPictureDescription(folder.path() / "q01.txt").status, Status::Missing);
}

TEST(PictureDescription, AFolderInItsPlaceIsUnreadableAndSaysWhy) {
    testolet::testing::TempFolder folder;
    fs::create_directory(folder.path() / "q01.txt");
    const PictureDescription description = readPictureDescription(folder.path() / "q01.png");
    EXPECT_EQ(description.status, Status::Unreadable);
    // With this status the text carries the reason and not a description, so a caller has to look
    // at the status first.
    EXPECT_EQ(description.text, "описание рисунка «q01.txt» — это папка, а не файл.");
}

TEST(PictureDescription, AFileWithoutReadPermissionIsUnreadable) {
    testolet::testing::TempFolder folder;
    if (!testolet::testing::permissionsAreEnforced(folder)) {
        GTEST_SKIP() << "root ignores file permissions; the unprivileged run covers this";
    }
    const fs::path file = folder.write("q01.txt", "описание");
    fs::permissions(file, fs::perms::none);
    const PictureDescription description = readPictureDescription(folder.path() / "q01.png");
    // Access comes back before the checks, so whatever they find, no locked file stays behind.
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_EQ(description.status, Status::Unreadable);
    EXPECT_EQ(description.text, "описание рисунка «q01.txt» не удаётся прочитать: нет доступа.");
}

// A long file keeps its beginning in whole characters, marked as cut.
TEST(PictureDescription, ALongFileIsCutAtTheLimitBetweenCharacters) {
    testolet::testing::TempFolder folder;
    std::string text = "a";  // one byte first, so that the limit falls inside a letter
    // Each «ж» takes two bytes, so the size stays odd while it grows past the limit.
    while (text.size() <= kMaxDescriptionBytes + 10) {
        text += "ж";
    }
    folder.write("q01.txt", text);
    const PictureDescription description = readPictureDescription(folder.path() / "q01.png");
    ASSERT_EQ(description.status, Status::Read);
    EXPECT_TRUE(description.cut);
    EXPECT_TRUE(isValidUtf8(description.text));
    EXPECT_EQ(description.text.substr(0, 3), "aж");
    EXPECT_TRUE(description.text.ends_with("ж…"));
    // Were the limit 10, «a» and four «ж» would fill 9 bytes and the tenth would be half a letter,
    // which is dropped: hence the limit minus 1. The bytes of «…» come on top of the limit.
    EXPECT_EQ(description.text.size(), kMaxDescriptionBytes - 1 + std::string("…").size());
}

}  // namespace
}  // namespace quiz
