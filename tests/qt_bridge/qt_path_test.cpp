// Names between Qt and the core: a file Qt makes under a Cyrillic or emoji name is the file the
// core opens through the bridge, and the other way round.
#include "qt_bridge/qt_path.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "qt_bridge/qt_text.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace testolet {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

class QtNames : public ::testing::TestWithParam<const char*> {};

TEST_P(QtNames, AFileQtWritesIsTheFileTheCoreReads) {
    const TempFolder folder;
    const QString name = QString::fromUtf8(GetParam());
    const QString qtName = QDir(qtPath(folder.path())).filePath(name);
    {
        QFile file(qtName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << utf8Text(file.errorString());
        ASSERT_EQ(file.write("from Qt"), 7);
    }
    const fs::path path = fsPath(qtName);
    EXPECT_EQ(path, quiz::pathIn(folder.path(), GetParam()));
    EXPECT_EQ(quiz::readFileBytes(path, GetParam()), "from Qt");
    EXPECT_EQ(quiz::textOf(path.filename()), GetParam());
}

TEST_P(QtNames, AFileTheCoreWritesIsTheFileQtOpensAndLists) {
    const TempFolder folder;
    const fs::path path = quiz::pathIn(folder.path(), GetParam());
    {
        const quiz::File file = quiz::openFile(path, quiz::OpenMode::Truncate);
        ASSERT_TRUE(file);
        ASSERT_EQ(std::fwrite("from the core", 1, 13, file.get()), 13u);
    }
    QFile file(qtPath(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << utf8Text(file.errorString());
    EXPECT_EQ(file.readAll(), QByteArray("from the core"));
    EXPECT_EQ(QDir(qtPath(folder.path())).entryList(QDir::Files),
              QStringList{QString::fromUtf8(GetParam())});
    EXPECT_EQ(fsPath(qtPath(path)), path);
}

INSTANTIATE_TEST_SUITE_P(Cases, QtNames,
                         ::testing::Values("Коды.txt", "Результаты.txt", "Ёлка и ёж №1.png",
                                           "Ґ є ї.bmp", "日本.png", "😀 вопрос.gif", "plain.png"));

TEST(QtFolders, AFolderQtMakesUnderACyrillicNameHoldsWhatTheCoreWritesInIt) {
    const TempFolder folder;
    const QString set = QDir(qtPath(folder.path())).filePath(QStringLiteral("Набор 9Б/Кинематика"));
    ASSERT_TRUE(QDir().mkpath(set));
    const fs::path setPath = fsPath(set);
    EXPECT_TRUE(fs::is_directory(setPath));
    EXPECT_EQ(setPath, folder.path() / quiz::pathOf("Набор 9Б") / quiz::pathOf("Кинематика"));
    {
        const quiz::File file =
            quiz::openFile(quiz::pathIn(setPath, "Коды.txt"), quiz::OpenMode::Truncate);
        ASSERT_TRUE(file);
    }
    EXPECT_TRUE(QFile::exists(QDir(set).filePath(QStringLiteral("Коды.txt"))));
    EXPECT_EQ(qtPath(setPath), QDir::cleanPath(set));
}

TEST(QtPaths, NamesThatAreNoTextAreReplacedAsTheCoreReplacesThem) {
    EXPECT_EQ(fsPath(QString()), fs::path());
    // A lone surrogate (a Windows name can hold one) goes to the system as U+FFFD.
    const QString lone = QStringLiteral("я") + QChar(char16_t(0xD800)) + QStringLiteral(".png");
    EXPECT_EQ(fsPath(lone), quiz::pathOf("я\uFFFD.png"));
#ifndef _WIN32
    // A POSIX name may hold bytes that are no UTF-8; Qt shows them replaced, the core likewise.
    const fs::path raw = fs::path("\xCA\xEE\xE4\xFB.txt");
    EXPECT_EQ(qtPath(raw), QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD.txt"));
#endif
}

}  // namespace
}  // namespace testolet
