// Reading a record line back from its end: the exact inverse of building it, whatever the name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/session/grading.h"

namespace quiz {
namespace {

// Everything but the name is fixed (10 questions, 7 right, grade 4), so a failure in the loop over
// names points at the name alone.
RecordPieces piecesFor(std::string name) {
    return {std::move(name), 10, 7, std::int16_t{4}, "19.12.2024", "9:05:07"};
}

TEST(RecordLineParse, IsTheInverseOfBuildingForAwkwardNames) {
    // The fifth name is a complete record line itself, so the built line holds two sets of counts,
    // grade and date; the parser has to take the last set and leave the first inside the name.
    // Blank names and names with spaces at the ends must come back untrimmed.
    const std::vector<std::string> names = {
        "Иванов Пётр 11А",
        " Сидорова Аня 9Б ",
        "",
        " ",
        "Петров : вопросов - 3(верно -1) - оценка 2  (01.01.2020  1:00:00)",
        "Ким - оценка 5",
        "Орлова \"Малышка\" 10В",
        "\"",
        "Анна-Мария Салтыкова-Щедрина",
        "Сергеев, Олег",
        "Тест  (",
        "Л. Н. Толстой (7 кл.)",
        "оценка",
        "42",
        "Ёжиков ёж 5ё",
        "name: with: colons:",
        "тире — и – минус -",
        "Юля\t11А",
    };
    for (const std::string& name : names) {
        const RecordPieces pieces = piecesFor(name);
        const std::string line = recordLine(pieces);
        const auto parsed = parseRecordLine(line);
        ASSERT_TRUE(parsed.has_value()) << line;
        EXPECT_EQ(*parsed, pieces) << line;
    }
}

TEST(RecordLineParse, IsTheInverseForEveryCountGradeDateAndTime) {
    // A time text may hold a single space, as "9:05:07 PM" does, so the split between date and
    // time has to rest on the two spaces. A missing grade comes back as nullopt, and an empty date
    // and time come back empty.
    const std::vector<RecordPieces> cases = {
        {"А", 1, 0, std::int16_t{2}, "1.2.2025", "23:59:59"},
        {"А", 100, 100, std::int16_t{5}, "2024-12-19", "09:05:07"},
        {"А", 23, 16, std::int16_t{3}, "12/19/24", "9:05:07 PM"},
        {"А", 5, 5, std::nullopt, "19.12.2024", "9:05:07"},
        {"А", 10, 7, std::int16_t{4}, "", ""},
    };
    for (const RecordPieces& pieces : cases) {
        const std::string line = recordLine(pieces);
        const auto parsed = parseRecordLine(line);
        ASSERT_TRUE(parsed.has_value()) << line;
        EXPECT_EQ(*parsed, pieces) << line;
    }
}

TEST(RecordLineParse, RefusesWhatIsNoRecordLine) {
    // After the empty and the plain text, the lines spoil the layout in details such as a space or
    // a bracket. "010" is refused because building writes 10 without a leading zero, so accepting
    // it would break the inverse; 99999 is above 32767, the most a 16-bit count holds.
    const std::vector<std::string> lines = {
        "",
        "Проверка связи",
        "Иванов : вопросов - 10(верно -7) - оценка 4  (19.12.2024  9:05:07",
        "Иванов: вопросов - 10(верно -7) - оценка 4  (19.12.2024  9:05:07)",
        "Иванов : вопросов - 10 (верно -7) - оценка 4  (19.12.2024  9:05:07)",
        "Иванов : вопросов - 10(верно - 7) - оценка 4  (19.12.2024  9:05:07)",
        "Иванов : вопросов - (верно -7) - оценка 4  (19.12.2024  9:05:07)",
        "Иванов : вопросов - 010(верно -7) - оценка 4  (19.12.2024  9:05:07)",
        "Иванов : вопросов - 99999(верно -7) - оценка 4  (19.12.2024  9:05:07)",
        "Иванов : вопросов - 10(верно -7) - оценка 4 (19.12.2024 9:05:07)",
        "Иванов : вопросов - 10(верно -7) - оценка x  (19.12.2024  9:05:07)",
        "Иванов : вопросов - 10(верно -7) - оценка 4  (19.12.2024 9:05:07)",
    };
    for (const std::string& line : lines) {
        EXPECT_FALSE(parseRecordLine(line).has_value()) << line;
    }
}

}  // namespace
}  // namespace quiz
