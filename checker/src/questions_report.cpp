/*
 * Builds the question statistics report as one string, from answers already read and statistics
 * already worked out. The sections follow a fixed order: sources, failures, totals, table, flags
 * and skipped lines, and the last three leave out their headings when they have nothing to list.
 * File names, picture names and skipped lines pass through terminalText first, so a line break
 * inside one of them cannot split a report line.
 */
#include "questions_report.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "quiz/storage/text_file.h"
#include "quiz/text/text_codec.h"
#include "text_table.h"

namespace testolet::check {
namespace {

std::string quoted(const std::string& text) {
    return quiz::inQuotes(terminalText(text));
}

// The cells must keep the order and number of the headings in questionsReportText: five, then one
// for each option share, then four. Those headings have room for exactly four options. Shares are
// fractions, so 0.625 is passed on as 62.5 percent.
Row questionRow(const quiz::QuestionStatistics& q) {
    Row row = {terminalText(q.picture), std::to_string(q.version), quiz::optionName(q.rightAnswer),
               std::to_string(q.asked), decimalText(q.shareRight * 100, 1)};
    for (const double share : q.optionShare) {
        row.push_back(decimalText(share * 100, 0));
    }
    // A dash marks a value that does not exist, which keeps a missing discrimination apart from a
    // real 0.
    row.push_back(q.mostChosenWrong ? quiz::optionName(*q.mostChosenWrong) : "—");
    row.push_back(q.discrimination ? decimalText(*q.discrimination, 2) : "—");
    row.push_back(decimalText(q.medianSeconds, 1));
    row.push_back(std::to_string(q.revealed));
    return row;
}

// Answers are grouped into tests by pupil, date, time and title together. Ten answers that agree
// in all four count as one test; a different time alone makes another.
std::size_t testCount(const std::vector<quiz::AnsweredQuestion>& answers) {
    std::unordered_set<std::string> tests;
    for (const quiz::AnsweredQuestion& a : answers) {
        // The zero byte keeps the fields apart: without it "ab" + "c" and "a" + "bc" would give
        // the same key.
        tests.insert(a.pupil + '\0' + a.date + '\0' + a.time + '\0' + a.title);
    }
    return tests.size();
}

}  // namespace

std::string terminalText(const std::string& text) {
    // The encoding is chosen for the whole text: one invalid sequence makes all of it be read as
    // Windows-1251.
    const std::string valid = quiz::isValidUtf8(text) ? text : quiz::decodeWindows1251(text);
    std::string shown;
    shown.reserve(valid.size());
    // Going byte by byte is enough for C0 and DEL, since in UTF-8 bytes below 0x80 never occur
    // inside a longer character.
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto byte = static_cast<unsigned char>(valid[i]);
        if (byte < 0x20) {
            // The symbols for C0 controls start at U+2400 in the same order, so a tab, 0x09,
            // becomes U+2409. DEL lies outside that row and has its own symbol.
            shown += quiz::utf8Of(0x2400 + byte);
        } else if (byte == 0x7F) {
            shown += quiz::utf8Of(0x2421);
        } else if (byte == 0xC2 && i + 1 < valid.size() &&
                   static_cast<unsigned char>(valid[i + 1]) < 0xA0) {
            // U+0080 to U+009F are encoded as 0xC2 and a second byte from 0x80 to 0x9F, so C2 9B
            // is shown as \x9B. From C2 A0, the no-break space, the characters are printable and
            // stay as they are.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X",
                          static_cast<unsigned char>(valid[i + 1]));  // a C1 control
            shown += code;
            // The second byte is already shown; copying it as well would leave a stray byte and
            // break the UTF-8.
            ++i;
        } else {
            shown += valid[i];
        }
    }
    return shown;
}

std::string questionsReportText(const quiz::ClassAnswers& answers,
                                const std::vector<quiz::QuestionStatistics>& questions) {
    std::string text = "Прочитано файлов: " + std::to_string(answers.sources.size());
    for (const std::string& source : answers.sources) {
        // Addresses are compared, not texts, so a source with the same name as the first still
        // gets a comma.
        text += (&source == &answers.sources.front() ? " (" : ", ") + quoted(source);
    }
    text += answers.sources.empty() ? ".\n" : ").\n";
    for (const quiz::SourceFailure& failure : answers.failures) {
        text += "Не прочитан файл " + quoted(failure.source) + ": " +
                terminalText(failure.message) + "\n";
    }
    text += "Ответов: " + std::to_string(answers.answers.size()) +
            ", тестов: " + std::to_string(testCount(answers.answers)) +
            ", вопросов: " + std::to_string(questions.size()) + ".\n";
    if (!questions.empty()) {
        std::vector<Row> rows = {{"Рисунок", "Версия", "Ключ", "Ответов", "Верно, %", "1 (А), %",
                                  "2 (Б), %", "3 (В), %", "4 (Г), %", "Чаще неверный", "Различение",
                                  "Медиана, с", "«Верный ответ»"}};
        for (const quiz::QuestionStatistics& q : questions) {
            rows.push_back(questionRow(q));
        }
        text += "\n" + textTable(rows);
    }
    bool flagsShown = false;
    for (const quiz::QuestionStatistics& q : questions) {
        if (q.flags.empty()) {
            continue;
        }
        // The heading waits for the first question that has a flag, so a set without flags gets no
        // empty section.
        if (!flagsShown) {
            text += "\nЗамечания:\n";
            flagsShown = true;
        }
        text += "  " + quoted(q.picture) +
                (q.version > 1 ? " (версия " + std::to_string(q.version) + ")" : "") + ":";
        for (const quiz::QuestionFlag& flag : q.flags) {
            text += " " + flag.reason + (&flag == &q.flags.back() ? "." : ";");
        }
        text += "\n";
    }
    if (!answers.skipped.empty()) {
        text +=
            "\nСтроки, которые не прочитаны (" + std::to_string(answers.skipped.size()) + "):\n";
        for (const quiz::SkippedClassLine& skipped : answers.skipped) {
            text += "  " + quoted(skipped.source) + ", строка " +
                    std::to_string(skipped.line.line) + ": " + terminalText(skipped.line.reason) +
                    ": " + quoted(skipped.line.text) + "\n";
        }
    }
    return text;
}

}  // namespace testolet::check
