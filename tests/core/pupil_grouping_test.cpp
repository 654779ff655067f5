// Grouping a class's results by pupil despite the usual typing differences, and the summary of
// each pupil.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/class_results/pupil_name.h"
#include "quiz/class_results/pupil_summary.h"

namespace quiz {
namespace {

// One row: two typed names and whether their keys must match. The loop compares key with key, so a
// row says nothing about how the shared key is spelled.
struct SameOrNot {
    std::string a;
    std::string b;
    bool same;
};

// The rows marked true differ in letter case, ё against е, blanks and tabs, a hyphen or blank
// before the class letter, a Latin lookalike letter or a combining mark. A different class, an
// extra letter in the surname or swapped words must still give different keys.
TEST(PupilGrouping, EvensOutTheUsualTypingDifferences) {
    const std::vector<SameOrNot> cases = {
        {"Иванов Пётр 11А", "иванов петр 11а", true},
        {"Иванов Пётр 11А", "ИВАНОВ ПЁТР 11 А", true},
        {"Иванов Пётр 11А", "  Иванов   Пётр\t11А ", true},
        {"Иванов Пётр 11А", "Иванов Петр 11-А", true},
        {"Иванов Пётр 11А", "Иванов Пётр 11A", true},  // a Latin A
        {"Иванов Пётр 11А", "Иванов Пётр 11 a", true},
        {"Иванов Пётр 11А", "Иванов Пётр 11Б", false},
        {"Иванов Пётр 11А", "Иванов Пётр 10А", false},
        {"Иванов Пётр 11А", "Иванова Пётр 11А", false},
        {"Иванов Пётр 11А", "Пётр Иванов 11А", false},  // word order is not guessed
        {"Иванов Пётр", "Иванов Пётр 11А", false},
        {"Анна-Мария 9В", "анна-мария 9 в", true},
        {"Ли 7", "ли 7", true},
        {"Зуева Майя 8В", "Зуева Ма\u0438\u0306я 8В", true},  // й as и and a combining breve
        {"Ёлкин Артём 8В", "Е\u0308лкин Арте\u0308м 8В", true},
        {"Орлова \"Малышка\"", "орлова \"малышка\"", true},
    };
    for (const auto& [a, b, same] : cases) {
        EXPECT_EQ(pupilKey(a) == pupilKey(b), same)
            << "«" << a << "» → «" << pupilKey(a) << "», «" << b << "» → «" << pupilKey(b) << "»";
    }
    // Pins the exact key, which the pairs above leave open: lower case, ё turned into е, single
    // blanks, none at the ends, and the class letter joined to its number. The words keep their
    // typed order.
    EXPECT_EQ(pupilKey("  ИВАНОВ  Пётр 11 А "), "иванов петр 11а");
}

// The class may stand before or after the name, its letter comes back in upper case, and 9 alone
// is enough. The numbers 2024, 007 and 12 are no class here, so those rows expect an empty string.
TEST(PupilGrouping, FindsTheClassInTheName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Иванов Пётр 11А", "11А"},
        {"Иванов Пётр 11 а", "11А"},
        {"11-б Сидорова", "11Б"},
        {"Иванов 9", "9"},
        {"Иванов", ""},
        {"Иванов 2024", ""},
        {"Агент 007", ""},
        {"Ким 12А", ""},
        {"Ким 7c", "7С"},
    };
    for (const auto& [name, className] : cases) {
        EXPECT_EQ(classOf(name), className) << name;
    }
}

// Builds one record from the values a case varies. The casts are needed because braces refuse to
// narrow a non-constant int to int16_t. An empty date leaves the record undated, and the time
// defaults to 0 seconds.
TestRecord test(std::string name, int given, int right, std::optional<std::int16_t> grade,
                std::optional<CalendarDate> date, int seconds = 0) {
    TestRecord record;
    record.pieces = {std::move(name),
                     static_cast<std::int16_t>(given),
                     static_cast<std::int16_t>(right),
                     grade,
                     "",
                     ""};
    record.date = date;
    record.seconds = seconds;
    return record;
}

// Records 0, 2, 3 and 4 are one pupil typed in three ways, and record 1 is another pupil.
TEST(PupilGrouping, SummarisesEachPupilWithTheVariantsTyped) {
    const std::vector<TestRecord> records = {
        test("Иванов Пётр 11А", 10, 7, 4, CalendarDate{2026, 12, 1}),
        test("Сидорова Аня 9Б", 5, 5, 5, CalendarDate{2026, 12, 2}),
        test("иванов петр 11 а", 10, 9, 5, CalendarDate{2026, 12, 20}, 100),
        test("Иванов Петр 11А", 20, 8, 2, CalendarDate{2026, 12, 20}, 50),
        test("Иванов Пётр 11А", 4, 2, std::nullopt, std::nullopt),
    };
    const std::vector<PupilSummary> pupils = summarisePupils(records);
    // Must stop the test on failure, since pupils[0] and pupils[1] are read below.
    ASSERT_EQ(pupils.size(), 2u);
    const PupilSummary& ivanov = pupils[0];
    // The expected display name is the typing that occurs twice, in records 0 and 4; the other two
    // typings occur once each.
    EXPECT_EQ(ivanov.name, "Иванов Пётр 11А");
    EXPECT_EQ(ivanov.className, "11А");
    ASSERT_EQ(ivanov.variants.size(), 3u);
    EXPECT_EQ(ivanov.variants[0].name, "Иванов Пётр 11А");
    EXPECT_EQ(ivanov.variants[0].tests, 2);
    // 10 + 10 + 20 + 4 questions, of which 7 + 9 + 8 + 2 are right. The share comes from these
    // totals, so a long test weighs more than a short one.
    EXPECT_EQ(ivanov.questions, 44);
    EXPECT_EQ(ivanov.right, 26);
    EXPECT_DOUBLE_EQ(ivanov.shareRight, 26.0 / 44);
    // (4 + 5 + 2) / 3: the divisor counts graded tests, not all four.
    EXPECT_DOUBLE_EQ(ivanov.averageGrade, 11.0 / 3);  // the test without a grade is left out
    // By date and time: 1.12, then 20.12 at 50 s, then 20.12 at 100 s; undated keeps its place.
    EXPECT_EQ(ivanov.tests, (std::vector<std::size_t>{0, 3, 2, 4}));
    // Comes from record 2, the latest dated test. Record 4 stands last in the list but has no
    // grade, so it must not clear this value.
    EXPECT_EQ(ivanov.lastGrade, 5);
    EXPECT_EQ(ivanov.firstDate, (CalendarDate{2026, 12, 1}));
    EXPECT_EQ(ivanov.lastDate, (CalendarDate{2026, 12, 20}));
    EXPECT_EQ(pupils[1].name, "Сидорова Аня 9Б");
    EXPECT_EQ(pupils[1].tests.size(), 1u);
}

TEST(PupilGrouping, FiltersByNameClassAndDates) {
    const std::vector<TestRecord> records = {
        test("Иванов Пётр 11А", 10, 7, 4, CalendarDate{2026, 12, 1}),
        test("Сидорова Аня 9Б", 5, 5, 5, CalendarDate{2026, 12, 2}),
        test("Петров Ёжик 11 а", 10, 9, 5, CalendarDate{2026, 12, 20}),
        test("Кто-то без даты", 10, 9, 5, std::nullopt),
    };
    // Runs the whole summary under a filter and returns the names in the order of the result, so
    // the expectations below check order as well as membership.
    const auto names = [&](const RecordFilter& filter) {
        std::vector<std::string> found;
        for (const PupilSummary& pupil : summarisePupils(records, filter)) {
            found.push_back(pupil.name);
        }
        return found;
    };
    using Names = std::vector<std::string>;
    // The filter text is evened out like a name: 11А also finds the class typed as "11 а".
    EXPECT_EQ(names({"11А", {}, {}}), (Names{"Иванов Пётр 11А", "Петров Ёжик 11 а"}));
    EXPECT_EQ(names({"ежик", {}, {}}), (Names{"Петров Ёжик 11 а"}));
    EXPECT_EQ(names({"  СИДОРОВА ", {}, {}}), (Names{"Сидорова Аня 9Б"}));
    EXPECT_EQ(names({"петров 11 А", {}, {}}), (Names{"Петров Ёжик 11 а"}));
    // Both words must fit the same pupil. Each of them occurs in the records, but in different
    // ones, so nothing is found.
    EXPECT_EQ(names({"петров 9б", {}, {}}), Names{});
    // Both ends of the range are inclusive: the two pupils found were tested on exactly 2 and 20
    // December. The undated record drops out.
    EXPECT_EQ(names({"", CalendarDate{2026, 12, 2}, CalendarDate{2026, 12, 20}}),
              (Names{"Сидорова Аня 9Б", "Петров Ёжик 11 а"}));
    // One open end is still a date filter, so the undated record stays out here too.
    EXPECT_EQ(names({"", {}, CalendarDate{2026, 12, 1}}), (Names{"Иванов Пётр 11А"}));
    EXPECT_EQ(names({}).size(), 4u);
}

// The separator decides the order: dots mean day first, slashes month first, dashes year first. A
// two-digit year 24 is read as 2024, and a three-digit one is refused. 29 February depends on the
// leap year, and signs before the numbers are refused.
TEST(CalendarDates, ReadTheRegionalFormatsTheTrainerWrites) {
    const std::vector<std::pair<std::string, std::optional<CalendarDate>>> cases = {
        {"19.12.2024", CalendarDate{2024, 12, 19}},
        {"9.1.2024", CalendarDate{2024, 1, 9}},
        {"19.12.24", CalendarDate{2024, 12, 19}},
        {"2024-12-19", CalendarDate{2024, 12, 19}},
        {"12/19/2024", CalendarDate{2024, 12, 19}},
        {"12/19/24", CalendarDate{2024, 12, 19}},
        {"29.02.2024", CalendarDate{2024, 2, 29}},
        {"29.02.2023", std::nullopt},
        {"32.01.2024", std::nullopt},
        {"19.13.2024", std::nullopt},
        {"19.12.202", std::nullopt},
        {"19.12", std::nullopt},
        {"вчера", std::nullopt},
        {"", std::nullopt},
        {"+1.-2.2024", std::nullopt},
    };
    for (const auto& [text, date] : cases) {
        EXPECT_EQ(parseDateText(text), date) << text;
    }
    EXPECT_EQ(russianDateText({2024, 1, 9}), "09.01.2024");
    // Times are seconds since midnight: 32400 + 300 + 7 = 32707.
    EXPECT_EQ(parseTimeText("9:05:07"), 9 * 3600 + 5 * 60 + 7);
    // 12 AM is hour 0, so only 5 minutes and 7 seconds remain, 307 in all.
    EXPECT_EQ(parseTimeText("12:05:07 AM"), 5 * 60 + 7);
    EXPECT_EQ(parseTimeText("1:00:00 PM"), 13 * 3600);
    EXPECT_EQ(parseTimeText("25:00:00"), std::nullopt);
    // The seconds are required; without them the text is no time.
    EXPECT_EQ(parseTimeText("9:05"), std::nullopt);
}

}  // namespace
}  // namespace quiz
