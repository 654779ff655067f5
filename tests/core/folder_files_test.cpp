// Names that stay inside a set folder, files read with a cap and no wait, and files replaced
// together without following a link, each replaced one kept among the earlier versions.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "quiz/questions/question_file_utf8.h"
#include "quiz/questions/question_reading.h"
#include "quiz/storage/folder_files.h"
#include "quiz/storage/folder_name.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quiz {
namespace {

namespace fs = std::filesystem;
using testolet::testing::TempFolder;

// Symbolic links, FIFOs and /dev/zero: POSIX systems; Windows makes links only with a privilege.
#ifndef _WIN32

struct NameCase {
    const char* name;
    const char* inReason;  // empty: the name is one of the set
};

class FolderName : public ::testing::TestWithParam<NameCase> {
  protected:
    // The set folder holds a folder "рис", a link out of it, a link back into it and a link to
    // the question file under another name.
    void SetUp() override {
        folder.write("рис/q1.png", "x");
        folder.write("Коды.txt", "\"T\"\r\n");
        fs::create_directory_symlink(victim.path(), folder.path() / "наружу");
        fs::create_directory_symlink(folder.path() / "рис", folder.path() / "внутрь");
        fs::create_directory_symlink(folder.path(), folder.path() / "сама");
        fs::create_symlink(victim.path() / "секрет", folder.path() / "q9.png");
    }
    TempFolder victim{"жертва"};
    TempFolder folder;
};

TEST_P(FolderName, IsRefusedWithItsReasonOrTaken) {
    const auto why = nameOutsideFolder(folder.path(), GetParam().name);
    if (*GetParam().inReason == '\0') {
        EXPECT_FALSE(why) << *why;
    } else {
        ASSERT_TRUE(why) << GetParam().name;
        EXPECT_NE(why->find(GetParam().inReason), std::string::npos) << *why;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderName,
    ::testing::Values(
        NameCase{"q01.png", ""}, NameCase{"рис/q1.png", ""}, NameCase{"исходники/новый.png", ""},
        NameCase{"внутрь/q1.png", ""}, NameCase{"./q01.png", ""}, NameCase{"", "пустое"},
        NameCase{"/home/teacher/.bashrc", "полный путь"},
        NameCase{"\\\\server\\share\\a.png", "полный путь"},
        NameCase{"C:/Users/a.png", "полный путь"}, NameCase{"../../x/typed.png", "«..»"},
        NameCase{"рис/../../x.png", "«..»"}, NameCase{"рис\\..\\..\\x.png", "«..»"},
        NameCase{"Коды.txt", "«Коды.txt»"}, NameCase{"КОДЫ.TXT", "«Коды.txt»"},
        NameCase{"Результаты.txt", "«Результаты.txt»"}, NameCase{"Результаты.txt.lock", "lock"},
        NameCase{"Набор.testolet.json", "«Набор.testolet.json»"},
        NameCase{"Архив журнала/1.txt", "«Архив журнала»"},
        NameCase{"Прежние версии/q1.png", "«Прежние версии»"},
        NameCase{"наружу/q1.png", "ссылка «наружу»"}, NameCase{"q9.png", "ссылка «q9.png»"},
        NameCase{"сама/Коды.txt", "служебный файл"}, NameCase{"сама", "ссылка"}));

TEST(CappedFile, ReadsARegularFileAndRefusesWhatIsNot) {
    TempFolder folder;
    folder.write("a.png", "12345");
    EXPECT_EQ(readCappedFile(folder.path() / "a.png", "a.png", 5), "12345");
    const auto refused = [&](const fs::path& path, std::uintmax_t cap) {
        try {
            readCappedFile(path, "файл", cap);
        } catch (const QuizError& error) {
            return std::string(error.what());
        }
        return std::string("прочитан");
    };
    EXPECT_NE(refused(folder.path() / "a.png", 4).find("слишком велик"), std::string::npos);
    EXPECT_NE(refused(folder.path() / "нет.png", 4).find("нет"), std::string::npos);
    ASSERT_EQ(::mkfifo((folder.path() / "канал").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(refused(folder.path() / "канал", 100).find("не обычный файл"), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(refused("/dev/zero", 100).find("не обычный файл"), std::string::npos);
    fs::create_directory(folder.path() / "папка");
    EXPECT_NE(refused(folder.path() / "папка", 100).find("папка"), std::string::npos);
}

#endif  // _WIN32

TEST(ReplaceFolderFiles, KeepsEveryReplacedFileAndLeavesEqualOnesAlone) {
    TempFolder folder;
    folder.write("Коды.txt", "old codes");
    folder.write("рис/q1.png", "same");
    const std::string kept = replaceFolderFiles(
        folder.path(), {{"Коды.txt", "new codes"}, {"рис/q1.png", "same"}, {"q2.png", "new"}},
        "20.12.2026 18-49-29");
    EXPECT_EQ(kept, "Прежние версии/20.12.2026 18-49-29");
    EXPECT_EQ(folder.read("Коды.txt"), "new codes");
    EXPECT_EQ(folder.read("q2.png"), "new");
    EXPECT_EQ(folder.read(kept + "/Коды.txt"), "old codes");
    EXPECT_FALSE(fs::exists(folder.path() / pathOf(kept + "/рис/q1.png")));  // not replaced
    // A second save in the same second keeps its files apart from the first.
    EXPECT_EQ(replaceFolderFiles(folder.path(), {{"Коды.txt", "third"}}, "20.12.2026 18-49-29"),
              "Прежние версии/20.12.2026 18-49-29 (2)");
    EXPECT_EQ(folder.read("Прежние версии/20.12.2026 18-49-29 (2)/Коды.txt"), "new codes");
    EXPECT_EQ(folder.read(kept + "/Коды.txt"), "old codes");
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

#ifndef _WIN32
TEST(ReplaceFolderFiles, ReplacesALinkItselfAndNeverWritesThroughIt) {
    TempFolder victim("жертва");
    victim.write("id_rsa", "secret");
    TempFolder folder;
    fs::create_symlink(victim.path() / "id_rsa", folder.path() / "q01.png");
    fs::create_symlink(victim.path() / "id_rsa", folder.path() / "Коды.txt");
    replaceFolderFiles(folder.path(), {{"q01.png", "picture"}, {"Коды.txt", "codes"}}, "x");
    EXPECT_EQ(victim.read("id_rsa"), "secret");
    EXPECT_FALSE(fs::is_symlink(folder.path() / "q01.png"));
    EXPECT_EQ(folder.read("q01.png"), "picture");
    EXPECT_EQ(folder.read("Коды.txt"), "codes");
    // Nor is a link in place of the folder of earlier versions followed out of the folder.
    fs::create_directory_symlink(victim.path(), folder.path() / "Прежние версии");
    try {
        replaceFolderFiles(folder.path(), {{"Коды.txt", "later"}}, "x");
        FAIL() << "written";
    } catch (const QuizError& error) {
        EXPECT_NE(std::string(error.what()).find("символическая ссылка"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(folder.read("Коды.txt"), "codes");
    EXPECT_EQ(std::distance(fs::directory_iterator(victim.path()), fs::directory_iterator()), 1);
}

#endif  // _WIN32

TEST(ReplaceFolderFiles, AFailureLeavesTheFolderAsItWas) {
    TempFolder folder;
    folder.write("Коды.txt", "old");
    folder.write("q1.png", "blocker");               // a file where a folder is needed
    fs::create_directory(folder.path() / "q3.png");  // a folder where a file is needed
    for (const char* name : {"q1.png/q2.png", "q3.png"}) {
        try {
            replaceFolderFiles(folder.path(), {{"Коды.txt", "new"}, {name, "x"}}, "x");
            FAIL() << "written";
        } catch (const QuizError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::FileNotWritable);
            EXPECT_NE(std::string(error.what()).find("«" + std::string(name) + "»"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_EQ(folder.read("Коды.txt"), "old");
    }
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 2u);  // nothing half-written beside, no earlier versions
}

TEST(QuestionFileInAnyEncoding, WritesUtf8WhereWindows1251LacksACharacter) {
    const QuestionSet set{"Волны: λ и ν", {{"q01.png", 2, 0}, {"рис,1.png", 4, 0}}};
    const std::string bytes = formatQuestionFileInAnyEncoding(set);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    const QuestionReading read = readQuestionFile(bytes, ReadingExtent::Whole);
    EXPECT_TRUE(read.faults.empty());
    EXPECT_EQ(read.title, set.title);
    ASSERT_EQ(read.questions.size(), 2u);
    EXPECT_EQ(read.questions[1].pictureFile, "рис,1.png");
    EXPECT_EQ(read.questions[1].rightAnswer, 4);
    // Every other rule still holds.
    EXPECT_THROW(formatQuestionFileInAnyEncoding({"λ \"в кавычках\"", {}}), QuizError);
    // A title that Windows-1251 holds is written in it, as before.
    EXPECT_FALSE(formatQuestionFileInAnyEncoding({"Оптика", {}}).starts_with("\xEF\xBB\xBF"));
}

}  // namespace
}  // namespace quiz
