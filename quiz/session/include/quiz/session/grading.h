#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

// Percentage right, the fraction dropped: 2 of 3 gives 66. Needs given >= 1.
double percentage(std::int16_t right, std::int16_t given);
// 0-49 gives 2, 50-69 gives 3, 70-89 gives 4, 90-100 gives 5; anything else none.
std::optional<std::int16_t> gradeFor(double percentage);

struct RecordPieces {
    std::string name;
    std::int16_t given = 0;
    std::int16_t right = 0;
    std::optional<std::int16_t> grade;
    std::string date;
    std::string time;

    friend bool operator==(const RecordPieces&, const RecordPieces&) = default;
};
// "NAME : вопросов - 10(верно -7) - оценка 4  (19.12.2024  9:05:07)"
std::string recordLine(const RecordPieces& pieces);
// The pieces of a record line, read from its end so that the name may hold anything, the
// words of the line included; none when the text is not a record line. The inverse of
// recordLine for every name and for a date without two spaces in a row.
std::optional<RecordPieces> parseRecordLine(std::string_view line);
std::string resultText(std::optional<std::int16_t> grade);

}  // namespace quiz
