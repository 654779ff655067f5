/*
 * Turns a count of right answers into a whole percentage, a grade and the lines of text that
 * report them.
 */
#include "quiz/grading.h"

#include <array>
#include <cmath>

namespace quiz {
namespace {

struct GradeRow {
    double low;
    double high;
    std::int16_t grade;
};

constexpr std::array<GradeRow, 4> kGradeTable = {{
    {0, 49, 2},
    {50, 69, 3},
    {70, 89, 4},
    {90, 100, 5},
}};

std::string gradeDigits(std::optional<std::int16_t> grade) {
    return grade ? std::to_string(*grade) : std::string();
}

}  // namespace

double percentage(std::int16_t right, std::int16_t given) {
    // Rounding down keeps the value whole, as the table has gaps between rows: 49.5 would match
    // none. 2 of 3 gives 66 and grade 3; 0 of 0 gives NaN, which fits no row and so gets no grade.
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

}  // namespace quiz
