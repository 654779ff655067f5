/*
 * Builds two semicolon-separated tables as UTF-8 text: one row per pupil with totals and grades,
 * and one row per test, grouped by pupil. Values are escaped one by one and then joined by row, so
 * the order in a data row must match that of its heading row. The tests table reaches its records
 * through the indices kept in the pupil summaries. Writing the finished bytes to disk is left to
 * writeExportFile.
 */
#include "quiz/class_results/results_csv.h"

#include "quiz/text/csv_text.h"

#include <cmath>

#include "quiz/class_results/export_file.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

// Without a calendar date the given text is shown, so the cell still tells what the journal holds.
std::string dateOrText(const std::optional<CalendarDate>& date, const std::string& text) {
    return date ? russianDateText(*date) : text;
}

std::string optionalDate(const std::optional<CalendarDate>& date) {
    return date ? russianDateText(*date) : std::string();
}

// A text from the journal that a spreadsheet would run as a formula is kept as text.
std::string textField(const std::string& text) {
    // The apostrophe goes in before csvField and so becomes part of the value: «=1+1» is passed on
    // as «'=1+1».
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) {
        return csvField("'" + text);
    }
    return csvField(text);
}

// Joins the fields as they are, so each must already be escaped: a bare «;» in one would shift the
// columns after it.
std::string row(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ';';
        }
        line += fields[i];
    }
    return line + "\r\n";
}

std::string variantsText(const PupilSummary& pupil) {
    std::string text;
    for (const NameVariant& variant : pupil.variants) {
        if (!text.empty()) {
            text += " | ";
        }
        text += variant.name;
    }
    return text;
}

}  // namespace

std::string pupilsCsv(const std::vector<PupilSummary>& pupils) {
    std::string csv(kUtf8Bom);
    csv += row({"Ученик", "Класс", "Варианты имени", "Тестов", "Вопросов", "Верно", "Верно, %",
                "Средняя оценка", "Последняя оценка", "Первый тест", "Последний тест"});
    for (const PupilSummary& pupil : pupils) {
        // A share of 0.756 is shown as 75,6 percent. An average grade of 0 counts as no grade and
        // leaves its cell empty, as a missing last grade or date does.
        csv +=
            row({textField(pupil.name), csvField(pupil.className), textField(variantsText(pupil)),
                 std::to_string(pupil.tests.size()), std::to_string(pupil.questions),
                 std::to_string(pupil.right), csvDecimal(pupil.shareRight * 100, 1),
                 pupil.averageGrade > 0 ? csvDecimal(pupil.averageGrade, 2) : "",
                 pupil.lastGrade ? std::to_string(*pupil.lastGrade) : "",
                 optionalDate(pupil.firstDate), optionalDate(pupil.lastDate)});
    }
    return csv;
}

std::string testsCsv(const std::vector<TestRecord>& records,
                     const std::vector<PupilSummary>& pupils) {
    std::string csv(kUtf8Bom);
    csv += row({"Ученик", "Имя в журнале", "Класс", "Дата", "Время", "Вопросов", "Верно",
                "Верно, %", "Оценка", "Файл", "Строка"});
    for (const PupilSummary& pupil : pupils) {
        // The indices refer to positions in records, so records must be the list the summaries
        // were made from, in the same order.
        for (const std::size_t index : pupil.tests) {
            const TestRecord& record = records[index];
            const RecordPieces& pieces = record.pieces;
            csv += row({textField(pupil.name), textField(pieces.name), csvField(pupil.className),
                        textField(dateOrText(record.date, pieces.date)), textField(pieces.time),
                        std::to_string(pieces.given), std::to_string(pieces.right),
                        csvDecimal(100.0 * pieces.right / pieces.given, 1),
                        pieces.grade ? std::to_string(*pieces.grade) : "", csvField(record.source),
                        std::to_string(record.line)});
        }
    }
    return csv;
}

void writeCsvFile(const std::filesystem::path& target, const std::string& bytes,
                  const std::filesystem::path& setFolder) {
    writeExportFile(target, bytes, setFolder);
}

}  // namespace quiz
