/*
 * Formats the results of a class as text, from a journal already read and pupils already summed
 * up. The main report goes from the files and totals through the pupil table to falling results,
 * differing spellings of a name and lines that are not test records; a section with no entries is
 * left out with its heading. Unreadable sources and suggestions about pupils who may be the same
 * person are separate texts, so the caller decides where they go.
 */
#include "checker/results_report.h"

#include <algorithm>
#include <cstdio>

#include "checker/report_text.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/count_text.h"
#include "quiz/text/text_codec.h"
#include "text_table.h"

namespace testolet::check {
namespace {

std::string dateOf(const std::optional<quiz::CalendarDate>& date) {
    return date ? quiz::russianDateText(*date) : "—";
}

// The nine cells must follow the order of the headings in resultsReportText. The share is a
// fraction, so 0.875 is passed on as 87.5 percent. An average of 0 means there is no grade to show
// and becomes a dash, like a missing class, last grade or date.
Row pupilRow(const quiz::PupilSummary& pupil) {
    return {pupil.name,
            pupil.className.empty() ? "—" : pupil.className,
            std::to_string(pupil.tests.size()),
            std::to_string(pupil.questions),
            decimalText(pupil.shareRight * 100, 1),
            pupil.averageGrade > 0 ? decimalText(pupil.averageGrade, 2) : "—",
            pupil.lastGrade ? std::to_string(*pupil.lastGrade) : "—",
            dateOf(pupil.firstDate),
            dateOf(pupil.lastDate)};
}

// The bracket opens with the first source and closes after the last, so both ends depend on the
// list being non-empty. Two sources give "2 («a», «b»)." and none gives just "0.".
std::string filesLine(const quiz::ClassJournal& journal) {
    std::string text = "Прочитано файлов: " + std::to_string(journal.sources.size());
    for (const std::string& source : journal.sources) {
        text += (&source == &journal.sources.front() ? " (" : ", ") + quiz::inQuotes(source);
    }
    return text + (journal.sources.empty() ? ".\n" : ").\n");
}

}  // namespace

// Gives the failures that resultsReportText also lists, but with the program's name before each,
// so a line makes sense apart from the report. The text is empty when every source was read.
std::string unreadableSourcesText(const quiz::ClassJournal& journal) {
    std::string text;
    for (const quiz::SourceFailure& failure : journal.failures) {
        text += "testolet-check: не прочитан файл " + quiz::inQuotes(failure.source) + ": " +
                failure.message + "\n";
    }
    return text;
}

std::string resultsReportText(const quiz::ClassJournal& journal,
                              const std::vector<quiz::PupilSummary>& pupils) {
    std::string text = filesLine(journal);
    for (const quiz::SourceFailure& failure : journal.failures) {
        text +=
            "Не прочитан файл " + quiz::inQuotes(failure.source) + ": " + failure.message + "\n";
    }
    text += "Тестов: " + std::to_string(journal.records.size()) +
            ", учеников: " + std::to_string(pupils.size()) + ".\n";
    if (!pupils.empty()) {
        std::vector<Row> rows = {{"Ученик", "Класс", "Тестов", "Вопросов", "Верно, %", "Средняя",
                                  "Последняя", "Первый тест", "Последний тест"}};
        for (const quiz::PupilSummary& pupil : pupils) {
            rows.push_back(pupilRow(pupil));
        }
        text += "\n" + textTable(rows);
    }
    bool fallingShown = false;
    for (const quiz::PupilSummary& pupil : pupils) {
        // A pupil may have no trend at all, so its presence is tested before falling is looked at.
        if (!pupil.trend || !pupil.trend->falling) {
            continue;
        }
        if (!fallingShown) {
            text += "\nСнижение: доля верных в последних тестах ниже, чем в прежних:\n";
            fallingShown = true;
        }
        // Rounds to a whole percent: 66.4 becomes 66 and 66.5 becomes 67. The cast cuts toward
        // zero, so this holds only for values that are not negative. Nothing is multiplied by 100
        // here, unlike shareRight in the table; the trend must already be in percent.
        const auto percent = [](double value) {
            std::string digits = std::to_string(static_cast<int>(value + 0.5));
            return digits + " %";
        };
        text += "  " + quiz::inQuotes(pupil.name) + ": " + percent(pupil.trend->earlier) + " → " +
                percent(pupil.trend->recent) + "\n";
    }
    bool variantsShown = false;
    for (const quiz::PupilSummary& pupil : pupils) {
        // One variant means the name was written the same way throughout, so there is nothing to
        // compare.
        if (pupil.variants.size() < 2) {
            continue;
        }
        if (!variantsShown) {
            text += "\nИмя записано по-разному:\n";
            variantsShown = true;
        }
        text += "  ";
        text += quiz::inQuotes(pupil.name) + ":";
        for (const quiz::NameVariant& variant : pupil.variants) {
            text += ' ';
            // Russian needs three forms after a number: 1 тест, 3 теста, 5 тестов. The last
            // variant is found by its address and closes the line with a full stop.
            text += quiz::inQuotes(variant.name) + " — " +
                    quiz::countOf(variant.tests, "тест", "теста", "тестов") +
                    (&variant == &pupil.variants.back() ? "." : ";");
        }
        text += "\n";
    }
    if (!journal.others.empty()) {
        text += "\nСтроки, которые не являются записями о тестах (" +
                std::to_string(journal.others.size()) + "):\n";
        for (const quiz::OtherLine& other : journal.others) {
            // The order of the cases matters: an empty entry is named as such before the text is
            // looked at, and only a line with text is quoted with its reason. A length above 0
            // marks a line of which only the beginning is kept; the number is the size of the
            // whole line, not of the part shown.
            text += "  " + quiz::inQuotes(other.source) + ", строка " + std::to_string(other.line) +
                    ": " +
                    (other.emptyEntry ? "пустая запись (так журнал начинается после очистки)"
                     : other.text.empty() ? "пустая строка"
                                          : quiz::inQuotes(other.text) + " — " + other.reason) +
                    (other.length > 0 ? " (строка длиной " + std::to_string(other.length) +
                                            " байт, показано её начало)"
                                      : "") +
                    "\n";
        }
    }
    return text;
}

std::string suggestionsReportText(const std::vector<quiz::PupilSummary>& pupils,
                                  const std::vector<quiz::PupilSuggestion>& suggestions) {
    // An empty result lets the caller append this text without a check, and no heading appears
    // over an empty list.
    if (suggestions.empty()) {
        return {};
    }
    std::string text = "\nВозможно, это один ученик (" + std::to_string(suggestions.size()) +
                       "; решение — строкой «Один ученик: «…» и «…»» или «Разные ученики: «…» и "
                       "«…»» в «" +
                       quiz::kPupilDecisionsFileName + "»):\n";
    for (const quiz::PupilSuggestion& suggestion : suggestions) {
        // The suggestions hold positions in pupils, and these are not checked against its size.
        // Both lists must belong together: sorting or filtering pupils after the suggestions were
        // made would name the wrong people or read past the end.
        text += "  " + quiz::inQuotes(pupils[suggestion.first].name) + " и " +
                quiz::inQuotes(pupils[suggestion.second].name) + ": " + suggestion.reason + "\n";
    }
    return text;
}

}  // namespace testolet::check
