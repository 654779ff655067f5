/*
 * Turns counts of right and given answers into a percentage, a grade and the texts shown and
 * stored. recordLine writes the journal's line and parseRecordLine takes it apart again, so the
 * two must agree on every separator. Parsing works from the end of the line backwards, since the
 * name at the front is free text.
 */
#include "quiz/session/grading.h"

#include <array>
#include <cmath>

namespace quiz {
namespace {

struct GradeRow {
    double low;
    double high;
    std::int16_t grade;
};

// The bounds are whole numbers with gaps between the rows, so the table relies on percentage
// rounding down first.
constexpr std::array<GradeRow, 4> kGradeTable = {{
    {0, 49, 2},
    {50, 69, 3},
    {70, 89, 4},
    {90, 100, 5},
}};

std::string gradeDigits(std::optional<std::int16_t> grade) {
    return grade ? std::to_string(*grade) : std::string();
}

// Joined with the values, these separators spell out the line recordLine builds; a change to one
// side needs the same change on the other.
constexpr std::string_view kNameEnd = " : вопросов - ";
constexpr std::string_view kRightStart = "(верно -";
constexpr std::string_view kGradeStart = ") - оценка ";
constexpr std::string_view kDateStart = "  (";
constexpr std::string_view kTimeStart = "  ";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Cuts the decimal digits at the end of text off; none when there are none or too many.
std::optional<std::int16_t> takeTrailingNumber(std::string_view& text) {
    std::size_t start = text.size();
    while (start > 0 && isDigit(text[start - 1])) {
        --start;
    }
    const std::string_view digits = text.substr(start);
    // Five digits at most keep the sum below within int; the limit of 32767 is then checked on the
    // value. The text is cut only on success.
    if (digits.empty() || digits.size() > 5 || (digits.size() > 1 && digits[0] == '0')) {
        return std::nullopt;  // recordLine writes no leading zeros
    }
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    if (value > 32767) {
        return std::nullopt;
    }
    text.remove_suffix(digits.size());
    return static_cast<std::int16_t>(value);
}

bool takeSuffix(std::string_view& text, std::string_view suffix) {
    if (!text.ends_with(suffix)) {
        return false;
    }
    text.remove_suffix(suffix.size());
    return true;
}

}  // namespace

double percentage(std::int16_t right, std::int16_t given) {
    // 9 right of 13 is 69.23, floored to 69 and graded 3; unfloored it would fall between 69 and
    // 70 and get no grade. With given at 0 and right at 0 the result is NaN, which matches no row.
    return std::floor(static_cast<double>(right) / static_cast<double>(given) * 100.0);
}

std::optional<std::int16_t> gradeFor(double percentage) {
    for (const GradeRow& row : kGradeTable) {
        if (percentage >= row.low && percentage <= row.high) {
            return row.grade;
        }
    }
    return std::nullopt;
}

std::string resultText(std::optional<std::int16_t> grade) {
    return "Тест закончен, оценка - " + gradeDigits(grade);
}

std::string recordLine(const RecordPieces& pieces) {
    return pieces.name + " " + ": вопросов - " + std::to_string(pieces.given) + "(верно -" +
           std::to_string(pieces.right) + ")" + " - оценка " + gradeDigits(pieces.grade) + "  (" +
           pieces.date + "  " + pieces.time + ")";
}

std::optional<RecordPieces> parseRecordLine(std::string_view line) {
    if (!takeSuffix(line, ")")) {
        return std::nullopt;
    }
    // The last opening counts, so a name that contains the same characters does not mislead the
    // search.
    const std::size_t dateStart = line.rfind(kDateStart);
    if (dateStart == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view dateAndTime = line.substr(dateStart + kDateStart.size());
    const std::size_t timeStart = dateAndTime.find(kTimeStart);
    if (timeStart == std::string_view::npos) {
        return std::nullopt;
    }
    RecordPieces pieces;
    pieces.date = dateAndTime.substr(0, timeStart);
    pieces.time = dateAndTime.substr(timeStart + kTimeStart.size());
    line = line.substr(0, dateStart);

    // A line without a grade has nothing after the grade separator, so a missing digit here is
    // valid and leaves grade empty. Digits that do not form a valid number reject the line.
    if (!line.empty() && isDigit(line.back())) {
        pieces.grade = takeTrailingNumber(line);
        if (!pieces.grade) {
            return std::nullopt;
        }
    }
    if (!takeSuffix(line, kGradeStart)) {
        return std::nullopt;
    }
    const auto right = takeTrailingNumber(line);
    if (!right || !takeSuffix(line, kRightStart)) {
        return std::nullopt;
    }
    const auto given = takeTrailingNumber(line);
    if (!given || !takeSuffix(line, kNameEnd)) {
        return std::nullopt;
    }
    // What is left after all the cuts is the name, even one that itself contains a separator.
    pieces.name = line;
    pieces.given = *given;
    pieces.right = *right;
    return pieces;
}

}  // namespace quiz
