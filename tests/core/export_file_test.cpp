// Exports beside a set folder that pupils can write to: a table, a PDF or a print never lands
// on one of the set's files, whether named directly, through a symbolic link, a hard link or a
// linked parent folder; two exports of one run never share a file; a link at the target's name
// is replaced, never written through.
#include "quiz/class_results/export_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "quiz/questions/set_files.h"
#include "quiz/text/error.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testolet::testing::TempFolder;

// Every file under folder with its bytes (a link as the name it points to).
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // Keys are full paths in sorted order, so two snapshots compare equal whatever order the
    // system lists the folder in.
    std::map<std::string, std::string> files;
    // By default this iterator does not descend into linked folders. The links in out_ that lead
    // to the set are therefore recorded as links, and the set's files do not show up a second
    // time.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
        const fs::path& path = it->path();
        // symlink_status describes the link itself, where status would follow it and make a link
        // look like the file behind it.
        if (fs::is_symlink(fs::symlink_status(path))) {
            files[path.string()] = "-> " + fs::read_symlink(path).string();
        } else if (fs::is_regular_file(fs::symlink_status(path))) {
            // Only regular files are opened: reading a FIFO here would wait for a writer.
            std::ifstream in(path, std::ios::binary);
            files[path.string()] = {std::istreambuf_iterator<char>(in), {}};
        } else {
            // Folders, FIFOs and the like are recorded by presence alone, so one that appears or
            // vanishes still makes two snapshots differ.
            files[path.string()] = "<other>";
        }
    }
    return files;
}

// Turns the outcome into text: the error's message, or "(written)" when nothing was thrown. A
// wrong kind is a non-fatal failure, so the message still reaches the caller. Exceptions of other
// types pass through and fail the test.
std::string refusal(const std::function<void()>& write) {
    try {
        write();
    } catch (const quiz::QuizError& error) {
        EXPECT_EQ(error.kind(), quiz::ErrorKind::FileNotWritable);
        return error.what();
    }
    return "(written)";
}

// A set with every kind of its own file, and a folder of the teacher's beside it.
class ExportTargets : public ::testing::Test {
  protected:
    void SetUp() override {
        // The question list names one picture in a subfolder and one as Q03.PNG, while the file
        // below is q03.png, so finding the set's pictures takes more than an exact comparison of
        // names.
        set_.write("Коды.txt", "\"Механика\"\r\nq01.png,2\r\nрис/q02.png,3\r\nQ03.PNG,1\r\n");
        set_.write("q01.png", "png one");
        set_.write("q01.txt", "Брусок на наклонной плоскости.");
        fs::create_directory(set_.path() / "рис");
        set_.write("рис/q02.png", "png two");
        set_.write("q03.png", "png three, named in another case");
        set_.write("обложка.jpg", "a picture named nowhere");
        fs::create_directory(set_.path() / "исходники");
        set_.write("исходники/q01-рисунок.png", "the editor's source image");
        set_.write("Результаты.txt", "\"\"\r\n");
        set_.write("Результаты.txt.lock", "1234 host");
        set_.write("Набор.testolet.json", "{}");
        fs::create_directory(set_.path() / "Архив журнала");
        set_.write("Архив журнала/Результаты до 01.12.2026 08-00-00.txt", "\"\"\r\n");
        // These two links give the tests a second path to the set and to its archive. They also
        // count as entries of out_ wherever a test counts what is there.
        fs::create_directory_symlink(set_.path(), out_.path() / "набор");
        fs::create_directory_symlink(set_.path() / "Архив журнала", out_.path() / "архив");
    }

    TempFolder set_{"Набор"};
    TempFolder out_{"Выгрузки"};
};

// One way of reaching a file of the set. make creates whatever link is needed and returns the path
// to export to, so calling it may change the out folder.
struct Target {
    const char* how;
    std::function<fs::path(const fs::path& set, const fs::path& out, const std::string& file)> make;
};

const Target kDirect{"direct", [](const fs::path& set, const fs::path&, const std::string& file) {
                         return set / file;
                     }};
// The link's own name looks like an ordinary export; only following it shows that it ends at a
// file of the set.
const Target kSymlink{"symlink",
                      [](const fs::path& set, const fs::path& out, const std::string& file) {
                          fs::create_symlink(set / file, out / "Результаты класса.pdf");
                          return out / "Результаты класса.pdf";
                      }};
// Resolving the path does not help here, because a hard link is a full name of the same file. Only
// comparing file identity reveals it. Hard links also need both folders on one file system.
const Target kHardLink{"hard link",
                       [](const fs::path& set, const fs::path& out, const std::string& file) {
                           fs::create_hard_link(set / file, out / "копия.csv");
                           return out / "копия.csv";
                       }};
// Nothing is created: the path goes through the folder link made in SetUp, so the file name is the
// set's own but the parent looks foreign.
const Target kLinkedFolder{"linked parent folder",
                           [](const fs::path&, const fs::path& out, const std::string& file) {
                               return out / "набор" / file;
                           }};

// Four ways of naming times eleven files make 44 refusals, each checked for its message and for
// leaving both folders as they were.
TEST_F(ExportTargets, RefusesEveryFileOfTheSetHoweverItIsNamed) {
    // The second text is how the refusal describes the file. For q01.png and q03.png only its
    // beginning is given, so the rest of the description is not checked for them.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Результаты.txt", "журнал результатов набора «Результаты.txt»"},
        {"Результаты.txt.lock", "файл блокировки журнала «Результаты.txt.lock»"},
        {"Архив журнала/Результаты до 01.12.2026 08-00-00.txt",
         "архив журнала «Архив журнала/Результаты до 01.12.2026 08-00-00.txt»"},
        {"Коды.txt", "файл вопросов набора «Коды.txt»"},
        {"Набор.testolet.json", "файл набора для редактора «Набор.testolet.json»"},
        {"q01.png", "картинка "},
        {"q01.txt", "описание картинки набора «q01.png»"},
        {"рис/q02.png", "картинка вопроса 2 «рис/q02.png»"},
        {"q03.png", "картинка "},
        {"обложка.jpg", "картинка набора «обложка.jpg»"},
        {"исходники/q01-рисунок.png", "картинка набора «исходники/q01-рисунок.png»"},
    };
    for (const Target& how : {kDirect, kSymlink, kHardLink, kLinkedFolder}) {
        for (const auto& [file, what] : files) {
            SCOPED_TRACE(std::string(how.how) + ": " + file);
            const auto before = snapshot(set_.path());
            const fs::path target = how.make(set_.path(), out_.path(), file);
            // Taken after make, which may have just added a link to this folder; an earlier
            // snapshot would differ for that reason alone.
            const auto outBefore = snapshot(out_.path());
            const std::string message =
                refusal([&] { quiz::writeExportFile(target, "таблица", set_.path()); });
            // The message must quote the path as the caller gave it, followed by what the file is
            // inside the set, even when the path is a link.
            EXPECT_NE(message.find("Файл «" + target.string() + "» — это " + what),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find("; таблица в него не пишется, выберите другое имя."),
                      std::string::npos)
                << message;
            EXPECT_EQ(snapshot(set_.path()), before);
            // Equality here also shows that the link survived the refusal and that no temporary
            // file was left beside it.
            EXPECT_EQ(snapshot(out_.path()), outBefore);
            // The next round creates a link under the same name, which would fail if this one
            // remained. remove deletes the link and not the set's file, and merely returns false
            // where no link was made.
            fs::remove(out_.path() / "Результаты класса.pdf");
            fs::remove(out_.path() / "копия.csv");
        }
    }
}

// Protection goes by name as well as by existing files: with the journal and the description
// deleted there is nothing to compare identity with, yet both names stay reserved.
TEST_F(ExportTargets, RefusesNamesTheSetWouldTakeBeforeTheyExist) {
    fs::remove(set_.path() / "Результаты.txt");
    fs::remove(set_.path() / "q01.txt");
    const auto before = snapshot(set_.path());
    // Two of these cover families of names: a lock file with a further suffix, and any name in the
    // archive folder, even таблица.csv. q01.txt is reserved because q01.png is still there.
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {set_.path() / "Результаты.txt", "журнал результатов набора «Результаты.txt»"},
        {out_.path() / "набор" / "Результаты.txt.lock.stale-1",
         "файл блокировки журнала «Результаты.txt.lock.stale-1»"},
        {out_.path() / "архив" / "таблица.csv", "архив журнала «Архив журнала/таблица.csv»"},
        {set_.path() / "q01.txt", "описание картинки набора «q01.png»"},
    };
    for (const auto& [target, what] : cases) {
        SCOPED_TRACE(target.string());
        const std::string message =
            refusal([&] { quiz::writeExportFile(target, "таблица", set_.path()); });
        EXPECT_NE(message.find("— это " + what + ";"), std::string::npos) << message;
    }
    EXPECT_EQ(snapshot(set_.path()), before);
}

TEST_F(ExportTargets, WritesBesideTheSetAndInItUnderOtherNames) {
    // With ".csv" the name reaches 255 bytes, the usual limit for one file name. A temporary file
    // named by adding a suffix to the target would be too long, so this case fails if the writer
    // does that.
    const std::string longest(255 - 4, 'x');  // a name as long as the system takes
    for (const fs::path& target :
         {out_.path() / (longest + ".csv"), out_.path() / "Результаты класса.pdf",
          set_.path() / "Результаты по ученикам.csv",
          out_.path() / "набор" / "Результаты по тестам.csv"}) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(refusal([&] { quiz::writeExportFile(target, "первая", set_.path()); }),
                  "(written)");
        EXPECT_EQ(refusal([&] { quiz::writeExportFile(target, "вторая", set_.path()); }),
                  "(written)");  // an export of an earlier run is replaced
        // Reading through the same path shows that the second text replaced the first in full,
        // with nothing appended or left over.
        std::ifstream in(target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "вторая");
    }
    // Nothing but the exports is left behind: no half-written file.
    EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), fs::directory_iterator()), 4);
    // SetUp puts 11 entries at the top of the set, and two of the four exports land there, one
    // directly and one through the link, which makes 13. The other two join the two links in out_,
    // which makes 4. A new entry in SetUp changes these numbers.
    EXPECT_EQ(std::distance(fs::directory_iterator(set_.path()), fs::directory_iterator()), 13);
}

// Unlike the links refused above, these lead outside the set, so the export goes ahead and takes
// the link's place.
TEST_F(ExportTargets, ReplacesALinkAtTheTargetAndLeavesWhatItPointsTo) {
    TempFolder victims{"Чужое"};
    victims.write(".bashrc", "export PATH=/bin");
    const fs::path target = out_.path() / "Результаты класса.pdf";
    fs::create_symlink(victims.path() / ".bashrc", target);
    // A dangling link: writing through it would create the missing file in the other folder, which
    // the final count of one entry would reveal.
    fs::create_symlink(victims.path() / "нет такого", out_.path() / "висячая.csv");

    // Called without refusal(), so an unexpected error fails the test directly.
    quiz::writeExportFile(target, "%PDF-", set_.path());
    quiz::writeExportFile(out_.path() / "висячая.csv", "таблица", set_.path());

    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
    EXPECT_EQ(snapshot(out_.path())[target.string()], "%PDF-");
    EXPECT_EQ(victims.read(".bashrc"), "export PATH=/bin");
    EXPECT_EQ(std::distance(fs::directory_iterator(victims.path()), fs::directory_iterator()), 1);
}

TEST_F(ExportTargets, RefusesASecondExportOfOneRunToTheSameFile) {
    // The run remembers which file each write went to and what the export was called. A later
    // write to the same file is accepted only under the same description, the third argument, as
    // the repeat at the end shows.
    quiz::ExportRun run(set_.path());
    const fs::path first = out_.path() / "ученики.csv";
    run.write(first, "по ученикам", "таблица по ученикам");
    // Both links are made after the first write, since a hard link needs an existing file.
    // Together with the plain path and the one with "." they give four names for one file, so
    // comparing path text would miss some of them.
    fs::create_hard_link(first, out_.path() / "та же.csv");
    fs::create_symlink(first, out_.path() / "ссылка.csv");
    for (const fs::path& second : {first, out_.path() / "." / "ученики.csv",
                                   out_.path() / "та же.csv", out_.path() / "ссылка.csv"}) {
        SCOPED_TRACE(second.string());
        const std::string message =
            refusal([&] { run.write(second, "по тестам", "таблица по тестам"); });
        // The whole message is compared: it quotes the second path as given, but the first export
        // under the path it was originally written to.
        EXPECT_EQ(message,
                  "Файл «" + second.string() +
                      "» уже занят другой выгрузкой этого запуска (таблица по ученикам, «" +
                      first.string() +
                      "»); таблица по тестам в него не пишется, выберите другое имя.");
    }
    EXPECT_EQ(snapshot(out_.path())[first.string()], "по ученикам");
    // The refusals have not spoiled the run: the same export goes through under a name of its own.
    EXPECT_EQ(
        refusal([&] { run.write(out_.path() / "тесты.csv", "по тестам", "таблица по тестам"); }),
        "(written)");
    // The same export again, after another filter, replaces its own file.
    EXPECT_EQ(refusal([&] { run.write(first, "по ученикам 11А", "таблица по ученикам"); }),
              "(written)");
    EXPECT_EQ(snapshot(out_.path())[first.string()], "по ученикам 11А");
}

TEST_F(ExportTargets, RefusesWhatIsNoRegularFileWithoutOpeningIt) {
    // Opening a FIFO for writing normally waits for a reader, so an implementation that opened the
    // target first would hang here and not fail.
    ASSERT_EQ(::mkfifo((out_.path() / "канал.csv").c_str(), 0666), 0);
    // A link to a device is refused, while a link to an ordinary file outside the set is replaced.
    // What the link leads to therefore has to be examined before it is replaced.
    fs::create_symlink("/dev/null", out_.path() / "пусто.csv");
    fs::create_directory(out_.path() / "папка.csv");
    // Joining an empty name leaves a path that ends in a separator and has no file name. The
    // missing parent folder is reported and not created.
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {out_.path() / "канал.csv", "не обычный файл"},
        {out_.path() / "пусто.csv", "не обычный файл"},
        {out_.path() / "папка.csv", ": на его месте находится папка."},
        {out_.path() / "нет папки" / "x.csv", ": папка не найдена."},
        {out_.path() / "", "не имя файла"},
    };
    const auto before = snapshot(out_.path());
    for (const auto& [target, reason] : cases) {
        SCOPED_TRACE(target.string());
        const std::string message =
            refusal([&] { quiz::writeExportFile(target, "таблица", set_.path()); });
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        EXPECT_NE(message.find("«" + target.string() + "»"), std::string::npos) << message;
    }
    EXPECT_EQ(snapshot(out_.path()), before);
    // Confirms that the device behind the link was not replaced by a regular file, which a process
    // with enough rights could do.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A missing, oversized or special file gives an empty result and no exception, so callers have to
// test the result before using it.
TEST(SetQuestionFile, ReadsTheTitleAndLeavesAnOversizedOrSpecialFileUnread) {
    TempFolder set;
    EXPECT_FALSE(quiz::readSetQuestionFile(set.path()));
    set.write("Коды.txt", "\"Оптика\"\r\nq01.png,1\r\n");
    ASSERT_TRUE(quiz::readSetQuestionFile(set.path()));
    EXPECT_EQ(quiz::readSetQuestionFile(set.path())->title, "Оптика");
    // Growing the file keeps its valid beginning, so only the size, one byte over the limit, can
    // be the reason it is not read.
    fs::resize_file(set.path() / "Коды.txt", quiz::kMaxQuestionFileBytesForTeachers + 1);
    EXPECT_FALSE(quiz::readSetQuestionFile(set.path()));
    fs::remove(set.path() / "Коды.txt");
    // The name has to be free first, because mkfifo fails if anything already exists there.
    ASSERT_EQ(::mkfifo((set.path() / "Коды.txt").c_str(), 0666), 0);
    EXPECT_FALSE(quiz::readSetQuestionFile(set.path()));  // returns: nothing blocks on a FIFO
}

}  // namespace
