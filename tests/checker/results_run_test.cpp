// Runs testolet-check --results on a set folder with a journal and archives: the per-pupil
// summary, the spreadsheet files, the refusals, and that the journal is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checker_process.h"
#include "quiz/class_results/class_journal.h"
#include "quiz/text/text_codec.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testolet::testing::ProgramRun;
using testolet::testing::quoted;
using testolet::testing::runChecker;
using testolet::testing::TempFolder;

const std::string kJournal = quiz::encodeWindows1251(
                                 "\"\"\r\n"
                                 "\"Иванов Пётр 11А : вопросов - 10(верно -7) - оценка 4  "
                                 "(01.12.2026  9:05:07)\"\r\n"
                                 "\"иванов петр 11 а : вопросов - 10(верно -9) - оценка 5  "
                                 "(05.12.2026  9:05:07)\"\r\n"
                                 "ручная правка\r\n")
                                 .bytes;

void writeFolder(const TempFolder& folder) {
    folder.write("Результаты.txt", kJournal);
    // The folder has to exist before the archive is written into it. The archive's text is not
    // encoded as the journal's is, so one run has to read both UTF-8 and Windows-1251.
    fs::create_directory(folder.path() / quiz::kJournalArchiveFolderName);
    folder.write(quiz::kJournalArchiveFolderName + "/Результаты до 30.11.2026 08-00-00.txt",
                 "\"Сидорова Аня 9Б : вопросов - 5(верно -2) - оценка 2  "
                 "(29.11.2026  9:05:07)\"\r\n");
}

TEST(ResultsProgram, PrintsOneRowPerPupilWithVariantsAndOtherLines) {
    TempFolder folder;
    writeFolder(folder);
    const ProgramRun run = runChecker("--results " + quoted(folder.path()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The two spellings differ in case, in «ё» and in the space inside the class, and still make
    // one row: 7 + 9 right of 20 is 80,0 %, and grades 4 and 5 average 4,50. The archived test
    // gives the other row, 2 of 5, or 40,0 %.
    const std::vector<std::string> expected = {
        "Прочитано файлов: 2 («Архив журнала/Результаты до 30.11.2026 08-00-00.txt», "
        "«Результаты.txt»).",
        "Тестов: 3, учеников: 2.",
        "  Ученик           Класс Тестов Вопросов Верно, % Средняя Последняя Первый тест "
        "Последний тест",
        "  Сидорова Аня 9Б  9Б    1      5        40,0     2,00    2         29.11.2026  "
        "29.11.2026",
        // Both spellings typed once: the later one names the pupil.
        "  иванов петр 11 а 11А   2      20       80,0     4,50    5         01.12.2026  "
        "05.12.2026",
        "  «иванов петр 11 а»: «Иванов Пётр 11А» — 1 тест; «иванов петр 11 а» — 1 тест.",
        "  «Результаты.txt», строка 1: пустая запись",
        "  «Результаты.txt», строка 4: «ручная правка»",
    };
    // Each search starts where the previous line was found, so the loop checks the order as well
    // as the presence.
    std::size_t from = 0;
    for (const std::string& line : expected) {
        const auto at = run.output.find(line, from);
        EXPECT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n"
                                         << run.output;
        // A missing line leaves the position where it was, so the lines after it are still checked
        // and one failure does not cause more.
        from = at == std::string::npos ? from : at;
    }
}

TEST(ResultsProgram, WritesBothSpreadsheetsAndChangesNothingInTheFolder) {
    TempFolder folder;
    writeFolder(folder);
    // The tables go to a folder of their own, so the count of entries in the set's folder below
    // stays meaningful.
    TempFolder out;
    // The mode option stands between the two table options here, so the order of options on the
    // command line must not matter.
    const ProgramRun run =
        runChecker("--csv " + quoted(out.path() / "у.csv") + " --results " + quoted(folder.path()) +
                   " --csv-tests " + quoted(out.path() / "т.csv"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(out.read("у.csv").starts_with("\xEF\xBB\xBFУченик;Класс;"));
    // The row ends with the file the test came from and its line there, which leads a reader of
    // the table back to the journal entry.
    EXPECT_NE(out.read("т.csv").find("\r\nСидорова Аня 9Б;Сидорова Аня 9Б;9Б;29.11.2026;9:05:07;"
                                     "5;2;40,0;2;Архив журнала/Результаты до 30.11.2026 "
                                     "08-00-00.txt;1\r\n"),
              std::string::npos)
        << out.read("т.csv");
    EXPECT_EQ(folder.read("Результаты.txt"), kJournal);
    // The journal and the archive folder are the two entries that writeFolder made; a temporary or
    // lock file left behind would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(ResultsProgram, RefusesToOverwriteTheJournalAndReportsAnUnreadableArchive) {
    TempFolder folder;
    writeFolder(folder);
    // A directory whose name fits the archive pattern is picked up as an archive and then cannot
    // be read. The run must report it and still go on to refuse the table, so both messages appear
    // in one output.
    fs::create_directory(folder.path() / quiz::kJournalArchiveFolderName /
                         "Результаты до 01.12.2026 08-00-00.txt");
    const ProgramRun run = runChecker("--results " + quoted(folder.path()) + " --csv " +
                                      quoted(folder.path() / "Результаты.txt"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Не прочитан файл «Архив журнала/Результаты до 01.12.2026 "
                              "08-00-00.txt»: Не удаётся прочитать файл"),
              std::string::npos)
        << run.output;
    EXPECT_NE(
        run.output.find("— это журнал результатов набора «Результаты.txt»; таблица по ученикам в "
                        "него не пишется"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(folder.read("Результаты.txt"), kJournal);
}

TEST(ResultsProgram, RefusesTheSetsOwnFilesAndTwoTablesInOneFile) {
    TempFolder folder;
    writeFolder(folder);
    folder.write("Коды.txt", "\"Механика\"\r\nq01.png,2\r\n");
    TempFolder out;
    const std::string archive =
        quiz::kJournalArchiveFolderName + "/Результаты до 30.11.2026 08-00-00.txt";
    // The link lies outside the set and has a harmless name, so the refusal must come from the
    // file it leads to and not from the spelling of the path.
    fs::create_symlink(folder.path() / archive, out.path() / "архив.csv");
    // The arguments that follow --results and its folder, with the part of the message that tells
    // this refusal from the others.
    struct Case {
        std::string args;
        std::string refusal;
    };
    // The last case names one new file twice, the second time with an extra «.» in its path, so
    // comparing the two arguments as text would not find the clash.
    const std::vector<Case> cases = {
        {"--csv " + quoted(folder.path() / "Коды.txt"), "— это файл вопросов набора «Коды.txt»"},
        {"--csv-tests " + quoted(out.path() / "архив.csv"),
         "— это архив журнала «" + archive + "»"},
        {"--csv " + quoted(out.path() / "один.csv") + " --csv-tests " +
             quoted(out.path() / "." / "один.csv"),
         "уже занят другой выгрузкой этого запуска (таблица по ученикам"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runChecker("--results " + quoted(folder.path()) + " " + c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.refusal), std::string::npos) << c.args << "\n" << run.output;
    }
    EXPECT_EQ(folder.read("Коды.txt"), "\"Механика\"\r\nq01.png,2\r\n");
    // Writing through the link would have changed this text.
    EXPECT_EQ(folder.read(archive),
              "\"Сидорова Аня 9Б : вопросов - 5(верно -2) - оценка 2  (29.11.2026  9:05:07)\"\r\n");
    // Replacing the link by a regular file would leave the archive whole, so the link itself is
    // checked too.
    EXPECT_TRUE(fs::is_symlink(out.path() / "архив.csv"));
    // The first table is written once; the second is refused, not written over it.
    EXPECT_TRUE(out.read("один.csv").starts_with("\xEF\xBB\xBFУченик;Класс;Варианты имени"));
}

TEST(ResultsProgram, RefusesBadUsageWithExitTwo) {
    TempFolder folder;
    // The commands lack a folder, lack the mode, lack a value for --csv, use an option this mode
    // does not have, and name a folder that does not exist. Each must end with 2 and show the
    // usage line.
    for (const std::string& args : std::vector<std::string>{
             "--results", "--csv x.csv", "--results " + quoted(folder.path()) + " --csv",
             "--results " + quoted(folder.path()) + " --pdf x",
             "--results " + quoted(folder.path() / "нет")}) {
        const ProgramRun run = runChecker(args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("testolet-check --results ПАПКА"), std::string::npos) << args;
    }
}

// The teacher's decisions in «Ученики.txt» count, what is left undecided is listed, and a pupil
// falling behind is named.
TEST(ResultsProgram, AppliesTheTeachersDecisionsAndNamesWhoIsFallingBehind) {
    TempFolder folder;
    std::string journal;
    // Days 1 to 6 have 9 right of 12 and days 7 to 9 have 5 of 12, so the drop comes late enough
    // to count as falling behind.
    for (int day = 1; day <= 9; ++day) {
        journal += "\"Борисов Тимофей 11А : вопросов - 12(верно -" +
                   std::to_string(day <= 6 ? 9 : 5) + ") - оценка 3  (" + std::to_string(day) +
                   ".12.2026  9:05:07)\"\r\n";
    }
    // The misspelt «Брисов» brings a tenth test. The two entries for «Гусев Глеб» differ only in
    // the class, and no decision covers them.
    journal +=
        "\"Брисов Тимофей 11А : вопросов - 12(верно -5) - оценка 3  (10.12.2026  "
        "9:05:07)\"\r\n"
        "\"Гусев Глеб 10В : вопросов - 12(верно -5) - оценка 3  (10.12.2026  9:05:07)\"\r\n"
        "\"Гусев Глеб : вопросов - 12(верно -5) - оценка 3  (11.12.2026  9:05:07)\"\r\n";
    folder.write("Результаты.txt", quiz::encodeWindows1251(journal).bytes);
    // This decision joins the two spellings into one pupil with ten tests.
    folder.write("Ученики.txt", "Один ученик: «Борисов Тимофей 11А» и «Брисов Тимофей 11А»\n");
    const ProgramRun run = runChecker("--results " + quoted(folder.path()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The joined pupil goes under the spelling typed nine times, so no line may be headed by the
    // other one.
    EXPECT_EQ(run.output.find("Брисов Тимофей 11А»:"), std::string::npos) << run.output;
    // The numbers show that the decision was applied. With ten tests, the first seven have 59
    // right of 84, or 70 %, and the last three have 15 of 36, or 42 %. Without the tenth test, the
    // first six would give 75 %.
    EXPECT_NE(run.output.find("«Борисов Тимофей 11А»: 70 % → 42 %"), std::string::npos)
        << run.output;
    // The count of 1 matters: the pair already decided must not be suggested again, which leaves
    // only the two spellings of «Гусев Глеб».
    EXPECT_NE(run.output.find("Возможно, это один ученик (1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("«Гусев Глеб 10В» и «Гусев Глеб»: то же имя без класса"),
              std::string::npos)
        << run.output;
}

}  // namespace
