/*
 * Runs the question statistics command from its arguments to its exit code. The arguments and the
 * folder are checked first, and a mistake there prints the usage text and returns 2 before any
 * answer is read. After that the answers are read, turned into statistics and printed, and the
 * same statistics go into the CSV file if one was asked for. A failure at these later stages does
 * not hold back the report; it only turns the exit code into 1.
 */
#include "checker/questions_command.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "questions_report.h"
#include "quiz/class_results/class_answers.h"
#include "quiz/class_results/question_statistics.h"
#include "quiz/class_results/results_csv.h"
#include "quiz/journal/answer_log.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace testolet::check {
namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

struct QuestionsRequest {
    fs::path folder;
    fs::path csv;
};

// Takes the arguments as pairs of option and value, in either order. An option without a value, an
// empty value, an unknown or repeated option, or no --questions gives nullopt. With the single
// argument "--questions", i + 1 is 1, which is past the end, so the request is refused.
std::optional<QuestionsRequest> questionsRequest(const std::vector<std::string>& args) {
    QuestionsRequest request;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            return std::nullopt;
        }
        fs::path* target = args[i] == "--questions" ? &request.folder
                           : args[i] == "--csv"     ? &request.csv
                                                    : nullptr;
        // Empty values were refused above, so a field that is already filled means its option came
        // twice.
        if (target == nullptr || !target->empty()) {
            return std::nullopt;
        }
        *target = quiz::pathOf(args[i + 1]);
    }
    if (request.folder.empty()) {
        return std::nullopt;
    }
    return request;
}

// Compares what the paths lead to, not their spelling, so a link or a roundabout path to the log
// is recognised too. The parent folder is compared as well because a new name inside the archive
// does not exist yet and could not be matched itself. With an error code, a failed comparison
// counts as false instead of throwing.
bool isAnswerLog(const fs::path& target, const fs::path& folder) {
    std::error_code error;
    // A bare name such as "t.csv" has an empty parent, which equivalent could not look up; "."
    // stands for the same folder.
    const fs::path parent = target.parent_path().empty() ? "." : target.parent_path();
    return fs::equivalent(target, quiz::pathIn(folder, quiz::kAnswerLogFileName), error) ||
           fs::equivalent(parent, quiz::pathIn(folder, quiz::kJournalArchiveFolderName), error);
}

// The refusal must come before writeCsvFile, which gets the target next. It is thrown as a
// QuizError so that it shares the message and the code 1 with a QuizError from the writing itself.
int writeCsv(const fs::path& target, const std::string& bytes, const fs::path& folder) {
    try {
        if (isAnswerLog(target, folder)) {
            throw quiz::QuizError(quiz::ErrorKind::FileNotWritable,
                                  "Файл " + quiz::inQuotes(quiz::textOf(target)) +
                                      " — журнал ответов или его архив; таблица в него не "
                                      "пишется, выберите другое имя.");
        }
        quiz::writeCsvFile(target, bytes, folder);
        std::cout << "Таблица записана в файл "
                  << quiz::inQuotes(terminalText(quiz::textOf(target))) << ".\n";
        return kDone;
    } catch (const quiz::QuizError& error) {
        std::cerr << "testolet-check: " << terminalText(error.what()) << "\n";
        return kFailed;
    }
}

}  // namespace

int runQuestionsCommand(const std::vector<std::string>& args, const char* usage) {
    const std::optional<QuestionsRequest> request = questionsRequest(args);
    if (!request) {
        std::cerr << usage;
        return kBadUsage;
    }
    std::error_code error;
    if (!fs::is_directory(request->folder, error)) {
        std::cerr << "testolet-check: "
                  << quiz::inQuotes(terminalText(quiz::textOf(request->folder))) << " — не папка.\n"
                  << usage;
        return kBadUsage;
    }
    const quiz::ClassAnswers answers = quiz::readClassAnswers(request->folder);
    const std::vector<quiz::QuestionStatistics> questions =
        quiz::questionStatistics(answers.answers);
    std::cout << questionsReportText(answers, questions);
    int code = answers.failures.empty() ? kDone : kFailed;
    if (!request->csv.empty() &&
        writeCsv(request->csv, quiz::questionStatisticsCsv(questions), request->folder) != kDone) {
        code = kFailed;
    }
    return code;
}

}  // namespace testolet::check
