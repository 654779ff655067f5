/*
 * Turns a finished check of a question set into text: the whole report, and separately the lines
 * about files that could not be read. Both word a problem through quiz::problemText, so it reads
 * the same in either place.
 */
#include "checker/report_text.h"

#include "quiz/questions/picture_description.h"
#include "quiz/questions/problem_text.h"
#include "quiz/questions/question_file.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"

namespace testolet::check {

using quiz::Problem;
using quiz::ProblemKind;

std::string unreadableFilesText(const quiz::SetCheck& check) {
    std::string text;
    const auto addIfUnreadable = [&text](const Problem& problem) {
        // An unreadable picture counts here only if it carries a reason; without one it appears in
        // the full report alone.
        if (problem.kind == ProblemKind::QuestionFileUnreadable ||
            problem.kind == ProblemKind::DescriptionUnreadable ||
            (problem.kind == ProblemKind::PictureUnreadable && !problem.reason.empty())) {
            text += "testolet-check: " + quiz::problemText(problem) + "\n";
        }
    };
    // Problems and notices are both searched, problems first, since an unreadable file may be
    // recorded in either list.
    for (const Problem& problem : check.problems) {
        addIfUnreadable(problem);
    }
    for (const Problem& notice : check.notices) {
        addIfUnreadable(notice);
    }
    return text;
}

std::string reportText(const quiz::SetCheck& check) {
    std::string text =
        "Проверка набора вопросов " + quiz::inQuotes(quiz::textOf(check.questionFile)) + "\n\n";
    // Notices do not count as errors: a set that has only notices still gets this line, with the
    // notices below it.
    if (check.problems.empty()) {
        text += "Ошибок не найдено.\n";
    } else {
        text += "Ошибки (" + std::to_string(check.problems.size()) + "):\n";
        for (const Problem& problem : check.problems) {
            text += "  " + quiz::problemText(problem) + "\n";
        }
    }
    if (!check.notices.empty()) {
        text += "\nЗамечания (" + std::to_string(check.notices.size()) + "):\n";
        for (const Problem& notice : check.notices) {
            text += "  " + quiz::problemText(notice) + "\n";
        }
    }
    // Fetched before its heading is written, so that empty information leaves no heading behind.
    const std::string information = quiz::informationText(check);
    if (!information.empty()) {
        text += "\nСведения:\n" + information;
    }
    return text + "\n" + quiz::summaryLine(check) + "\n";
}

}  // namespace testolet::check
