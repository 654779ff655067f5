// Runs testolet-check --questions on a set folder with an answer log and an archived one: the
// table, the flags, the lines not read, the spreadsheet file and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "checker_process.h"
#include "quiz/journal/answer_log.h"
#include "quiz/journal/journal.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testolet::testing::ProgramRun;
using testolet::testing::quoted;
using testolet::testing::runChecker;
using testolet::testing::TempFolder;

// Twelve pupils: all of them choose 2 on «q1.png», whose key is 3; half get «q2.png» right.
std::string logBytes(int from, int to) {
    // Each call builds a whole file with its own byte order mark and header, so the archive and
    // the live log can each be read alone. The range is half open and gives two lines per pupil:
    // (0, 6) makes 12 answers.
    std::string bytes = "\xEF\xBB\xBF" + quiz::answerLogHeader();
    for (int pupil = from; pupil < to; ++pupil) {
        // The remainder keeps the seconds at two digits; pupils 10 and 11 come back to 00 and 01
        // and are told apart by their names. The escape sequence in the title shows whether raw
        // control bytes get through.
        quiz::AnsweredQuestion answer{"20.12.2026",
                                      "10:00:0" + std::to_string(pupil % 10),
                                      "Ученик " + std::to_string(pupil),
                                      "Физика\x1b[2J",
                                      1,
                                      "q1.png",
                                      "aa",
                                      3,
                                      2,
                                      false,
                                      10};
        bytes += quiz::answerLogLine(answer);
        // The same object is reused, so date, time and pupil stay as they were and both lines
        // belong to one test: 24 answers, but 12 tests.
        answer.place = 2;
        answer.picture = "q2\x1b]0;x\x07.png";
        answer.right = 1;
        // Even pupils answer 1 and are right, odd ones answer 4. That is six of twelve, the 50,0
        // in the table, with 4 as the wrong answer chosen most.
        answer.chosen = pupil % 2 == 0 ? 1 : 4;
        // Times run from 0 to 11 over both files, so the median falls between 5 and 6 and prints
        // as 5,5.
        answer.seconds = pupil;
        bytes += quiz::answerLogLine(answer);
    }
    return bytes;
}

void writeFolder(const TempFolder& folder) {
    fs::create_directory(folder.path() / quiz::kJournalArchiveFolderName);
    folder.write(quiz::kJournalArchiveFolderName + "/Ответы до 19.12.2026 08-00-00.csv",
                 logBytes(0, 6));
    folder.write(quiz::kAnswerLogFileName, logBytes(6, 12) + "ручная правка\r\n");
}

TEST(QuestionsProgram, PrintsEachQuestionWithItsFlagsAndTheLinesNotRead) {
    TempFolder folder;
    writeFolder(folder);
    const ProgramRun run = runChecker("--questions " + quoted(folder.path()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string expected[] = {
        "Прочитано файлов: 2 («Архив журнала/Ответы до 19.12.2026 08-00-00.csv», «Ответы.csv»).",
        "Ответов: 24, тестов: 12, вопросов: 2.",
        "  Рисунок      Версия Ключ  Ответов Верно, % 1 (А), % 2 (Б), % 3 (В), % 4 (Г), % Чаще "
        "неверный Различение Медиана, с «Верный ответ»",
        "  q1.png       1      3 (В) 12      0,0      0        100      0        0        2 (Б)  "
        "       0,00       10,0       0",
        "  q2␛]0;x␇.png 1      1 (А) 12      50,0     50       0        0        50       4 (Г)  "
        "       1,00       5,5        0",
        "  «q1.png»: слишком трудный: верно 0 %; неверный ответ 2 (Б) выбирают чаще верного 3 (В) "
        "(100 % против 0 %): проверьте ключ в «Коды.txt»; ответ 1 (А) не выбрал никто;",
        "«Ответы.csv», строка 14: полей 1 вместо 12: «ручная правка»",
    };
    for (const std::string& line : expected) {
        // Each line is searched for in the whole output, so this loop pins the wording and the
        // column widths but not the order.
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n---\n" << run.output;
    }
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);  // nothing reaches the terminal raw
}

TEST(QuestionsProgram, WritesTheTableAndRefusesTheLogAsItsTarget) {
    TempFolder folder;
    writeFolder(folder);
    // Kept from before the runs, to be compared byte for byte after the refusals.
    const std::string log = folder.read(quiz::kAnswerLogFileName);
    const fs::path table = folder.path() / "Вопросы.csv";
    ProgramRun run = runChecker("--questions " + quoted(folder.path()) + " --csv " + quoted(table));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string csv = folder.read("Вопросы.csv");
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFРисунок;Версия;")) << csv;
    // The spreadsheet keeps the title's escape byte as it is, unlike the console output, which
    // must hold none.
    EXPECT_NE(csv.find("\r\nq1.png;1;aa;Физика\x1b[2J;3 (В);12;0,0;0,0;100,0;0,0;0,0;2 (Б);0,00;"),
              std::string::npos)
        << csv;

    for (const fs::path& target :
         {folder.path() / quiz::kAnswerLogFileName,
          folder.path() / quiz::kJournalArchiveFolderName / "Ответы до 19.12.2026 08-00-00.csv"}) {
        // These commands are well formed and fail only on their target, so they end with 1; the
        // malformed ones below end with 2.
        run = runChecker("--questions " + quoted(folder.path()) + " --csv " + quoted(target));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("журнал ответов или его архив"), std::string::npos) << run.output;
    }
    EXPECT_EQ(folder.read(quiz::kAnswerLogFileName), log);

    EXPECT_EQ(runChecker("--questions").exitCode, 2);
    EXPECT_EQ(runChecker("--questions " + quoted(folder.path() / "нет")).exitCode, 2);
    EXPECT_EQ(runChecker("--questions " + quoted(folder.path()) + " --csv-tests x").exitCode, 2);
}

TEST(QuestionsProgram, ALogThatIsNoRegularFileIsReportedAndFailsTheRun) {
    TempFolder folder;
    // A directory under the log's name exists but cannot be read as a file, so the run has to name
    // the reason instead of passing with no answers.
    fs::create_directory(folder.path() / quiz::kAnswerLogFileName);
    const ProgramRun run = runChecker("--questions " + quoted(folder.path()));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Не прочитан файл «Ответы.csv»: Журнал ответов"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("это не обычный файл"), std::string::npos) << run.output;
}

}  // namespace
