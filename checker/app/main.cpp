// testolet-check [FOLDER]: checks the question set in FOLDER (the current folder by default) and
// prints every problem at once; exits 0 when the trainer can run the set, 1 when it cannot, 2
// for bad usage.
// testolet-check --results FOLDER [--csv FILE] [--csv-tests FILE]: the class's results from the
// journal and its archives, one row per pupil, and the same as spreadsheet files; exits 1 when
// a file could not be read or written.
// testolet-check --questions FOLDER [--csv FILE]: each question's statistics from the answer log.
#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "checker/qt_image_probe.h"
#include "checker/questions_command.h"
#include "checker/report_text.h"
#include "checker/results_report.h"
#include "checker/terminal_text.h"
#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/export_file.h"
#include "quiz/class_results/pupil_decisions.h"
#include "quiz/class_results/pupil_suggestions.h"
#include "quiz/class_results/pupil_summary.h"
#include "quiz/class_results/results_csv.h"
#include "quiz/questions/set_check.h"
#include "quiz/storage/system_error_text.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace {

using testolet::check::terminalText;

constexpr int kUsable = 0;
constexpr int kNotUsable = 1;
constexpr int kBadUsage = 2;

// Goes to standard output when help is asked for and to standard error after a wrong call;
// runQuestionsCommand gets it as an argument.
const char* const kUsage =
    "Использование: testolet-check [ПАПКА]\n"
    "       testolet-check --results ПАПКА [--csv ФАЙЛ] [--csv-tests ФАЙЛ]\n"
    "       testolet-check --questions ПАПКА [--csv ФАЙЛ]\n"
    "Проверяет набор вопросов тренажёра «Тестолёт»: файл «Коды.txt» в ПАПКЕ (по умолчанию —\n"
    "в текущей) и картинки, которые он называет. Выводит все найденные ошибки со строками и\n"
    "значениями, распределение верных ответов и итог.\n"
    "Код выхода: 0 — набор годится, 1 — не годится, 2 — неверный вызов.\n"
    "С --results выводит результаты класса по ученикам из журнала «Результаты.txt» ПАПКИ и\n"
    "архивов в её папке «Архив журнала»; --csv пишет ту же таблицу в ФАЙЛ для LibreOffice Calc\n"
    "и Excel, --csv-tests — таблицу по тестам. Журнал и архивы не меняются.\n"
    "С --questions выводит по каждому вопросу из журнала ответов «Ответы.csv» ПАПКИ и его\n"
    "архивов: сколько раз задан, долю верных, долю каждого ответа, различающую способность,\n"
    "медиану времени и замечания; --csv пишет ту же таблицу в ФАЙЛ.\n"
    "Код выхода: 0 — всё прочитано, 1 — файл не прочитан или не записан, 2 — неверный вызов.\n";

// An empty path means that the option was not given. resultsRequest relies on this to notice a
// repeated option, and runResults to skip a table nobody asked for.
struct ResultsRequest {
    std::filesystem::path folder;
    std::filesystem::path pupilsCsv;
    std::filesystem::path testsCsv;
};

// Reads --results FOLDER [--csv FILE] [--csv-tests FILE] in any order; none when malformed.
std::optional<ResultsRequest> resultsRequest(const std::vector<std::string>& args) {
    ResultsRequest request;
    // Arguments are taken in pairs of option and value. An option left without a value is
    // malformed: with {"--results", "A", "--csv"}, i = 2 makes i + 1 equal to the size, and the
    // call is refused.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            return std::nullopt;
        }
        // Points at the field that the option fills, or at nothing for an unknown option; the null
        // test must stay first in the condition below, because its second half dereferences the
        // pointer.
        std::filesystem::path* target = args[i] == "--results"     ? &request.folder
                                        : args[i] == "--csv"       ? &request.pupilsCsv
                                        : args[i] == "--csv-tests" ? &request.testsCsv
                                                                   : nullptr;
        if (target == nullptr || !target->empty()) {
            return std::nullopt;  // an unknown option, or one given twice
        }
        *target = quiz::pathOf(args[i + 1]);
    }
    // The tables are optional, the folder is not: {"--csv", "a.csv"} passes the loop and is
    // refused here.
    if (request.folder.empty()) {
        return std::nullopt;
    }
    return request;
}

// Turns a failed write into a message and an exit code, so that runResults can still try the
// second table when the first one failed. Exceptions other than QuizError pass through to main.
int writeCsv(quiz::ExportRun& exports, const std::filesystem::path& target,
             const std::string& bytes, const std::string& what) {
    try {
        exports.write(target, bytes, what);
        std::cout << terminalText("Таблица записана в файл «" + quiz::textOf(target) + "».\n");
        return kUsable;
    } catch (const quiz::QuizError& error) {
        std::cerr << terminalText("testolet-check: " + std::string(error.what()) + "\n");
        return kNotUsable;
    }
}

// Settles bad usage before reading anything. After that a source that cannot be read does not stop
// the work: the report and the tables are made from what was read, and the failure shows in
// standard error and in the exit code.
int runResults(const std::vector<std::string>& args) {
    const std::optional<ResultsRequest> request = resultsRequest(args);
    if (!request) {
        std::cerr << kUsage;
        return kBadUsage;
    }
    std::error_code error;
    // With an error_code, a path that is missing or cannot be examined gives false; the other
    // overload could throw filesystem_error, which main does not catch.
    if (!std::filesystem::is_directory(request->folder, error)) {
        std::cerr << terminalText("testolet-check: «" + quiz::textOf(request->folder) +
                                  "» — не папка.\n")
                  << kUsage;
        return kBadUsage;
    }
    quiz::ClassJournal journal = quiz::readClassJournal(request->folder);
    const quiz::PupilDecisionsReading decisions = quiz::readPupilDecisions(request->folder);
    for (const std::string& problem : decisions.problems) {
        // Problems with the decisions file join the journal's own failures. This has to happen
        // before the failures are printed and the exit code is chosen below, or these problems
        // would be left out of both.
        journal.failures.push_back({quiz::kPupilDecisionsFileName, problem});
    }
    // One list of pupils feeds the printed report, the suggestions and both tables, so their rows
    // rest on the same grouping.
    const std::vector<quiz::PupilSummary> pupils =
        quiz::summarisePupils(journal.records, {}, decisions.decisions);
    // Flushed before anything goes to standard error, so that the failures come after the report
    // when both streams end in one terminal.
    std::cout << terminalText(testolet::check::resultsReportText(journal, pupils) +
                              testolet::check::suggestionsReportText(
                                  pupils, quiz::suggestSamePupils(pupils, decisions.decisions)))
              << std::flush;
    std::cerr << terminalText(testolet::check::unreadableSourcesText(journal));
    // From here the code can only change from kUsable to kNotUsable: a table written successfully
    // does not hide an earlier failure.
    int code = journal.failures.empty() ? kUsable : kNotUsable;
    quiz::ExportRun exports(request->folder);  // the two tables never land in one file
    if (!request->pupilsCsv.empty() &&
        writeCsv(exports, request->pupilsCsv, quiz::pupilsCsv(pupils), "таблица по ученикам") !=
            kUsable) {
        code = kNotUsable;
    }
    if (!request->testsCsv.empty() &&
        writeCsv(exports, request->testsCsv, quiz::testsCsv(journal.records, pupils),
                 "таблица по тестам") != kUsable) {
        code = kNotUsable;
    }
    return code;
}

// Picks the command. The option may stand anywhere as long as the first argument starts with "--",
// so "--csv a.csv --results D" works, while "D --results" falls through to the plain check and is
// refused for having two arguments. --questions is looked for first and wins when both options are
// present; its command then judges the arguments.
int run(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::cout << kUsage;
        return kUsable;
    }
    if (!args.empty() && args[0].starts_with("--") &&
        std::find(args.begin(), args.end(), "--questions") != args.end()) {
        return testolet::check::runQuestionsCommand(args, kUsage);
    }
    if (!args.empty() && args[0].starts_with("--") &&
        std::find(args.begin(), args.end(), "--results") != args.end()) {
        return runResults(args);
    }
    // A single argument that starts with a dash counts as a mistyped option, not as a folder; a
    // folder with such a name can be given as "./-name".
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with('-'))) {
        std::cerr << kUsage;
        return kBadUsage;
    }
    const std::filesystem::path folder = quiz::pathOf(args.empty() ? "." : args[0]);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::cerr << terminalText("testolet-check: «" + quiz::textOf(folder) + "» — не папка.\n")
                  << kUsage;
        return kBadUsage;
    }
    testolet::check::QtImageProbe probe;
    // The path is made absolute so that the default "." appears in the report as a real folder
    // path; lexically_normal then drops the "." and ".." parts by text alone, without following
    // links.
    const quiz::SetCheck check =
        quiz::checkQuestionSet(std::filesystem::absolute(folder).lexically_normal(), probe);
    std::cout << terminalText(testolet::check::reportText(check)) << std::flush;
    std::cerr << terminalText(testolet::check::unreadableFilesText(check));
    return check.usable() ? kUsable : kNotUsable;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);  // image format plugins; no display needed
    try {
        // The argument list is built inside the try block, so running out of memory here is
        // reported as well. argv + 1 skips the program's name.
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const quiz::QuizError& error) {
        std::cerr << terminalText("testolet-check: " + std::string(error.what()) + "\n");
        return kNotUsable;
    } catch (const std::bad_alloc&) {
        // The pieces are streamed one after another, because joining them into one string could
        // need more memory.
        std::cerr << "testolet-check: " << quiz::outOfMemoryText() << ".\n";
        return kNotUsable;
    }
}
