// A class list from the school: read from a plain list or the register's CSV, its spelling shown
// for the pupils' rows and its pupils without a test shown too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/class_results/class_list.h"
#include "quiz/class_results/pupil_summary.h"

namespace quiz {
namespace {

// Names are compared in full but problems only by number, because the wording of a problem is
// checked once, after the table. "11А" is passed in as the class for any line that has none of its
// own.
TEST(ClassList, ReadsAPlainListAndTheRegistersCsv) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        std::size_t problems;
    };
    // The expected names show what is normalised: "11 А" loses its space, "11б" gets a capital
    // letter, and a third word, the patronymic, is dropped. A blank line gives neither a pupil nor
    // a problem.
    const std::vector<Case> cases = {
        {"one pupil a line, the class given for the rest",
         "Петров Илья\r\nГусева Виктория 11 А\r\n\r\nБорисов Тимофей Сергеевич\r\n",
         {"Петров Илья 11А", "Гусева Виктория 11А", "Борисов Тимофей 11А"},
         0},
        {"the register's columns, a patronymic left out",
         "\xEF\xBB\xBF№;Фамилия;Имя;Отчество;Класс\n1;Новиков;Фёдор;Ильич;11Б\n2;Смирнов;Олег;;"
         "11б\n",
         {"Новиков Фёдор 11Б", "Смирнов Олег 11Б"},
         0},
        {"one column with the whole name, quoted",
         "\"ФИО\",\"Класс\"\n\"Орлова Мария Петровна\",\"10В\"\n\"Ким Ян\",\n",
         {"Орлова Мария 10В", "Ким Ян 11А"},
         0},
        {"a line that is no name",
         "Петров Илья\nэто список на 2026 год первое полугодие\n",
         {"Петров Илья 11А"},
         1},
    };
    for (const Case& c : cases) {
        const ClassListReading reading = parseClassList(c.text, "список.csv", "11А");
        EXPECT_EQ(reading.names, c.names) << c.what;
        EXPECT_EQ(reading.problems.size(), c.problems) << c.what;
    }
    const ClassListReading bad =
        parseClassList("Петров\nэто список на 2026 год первое полугодие\n", "список.txt", "");
    ASSERT_EQ(bad.problems.size(), 1u);
    EXPECT_EQ(bad.problems[0],
              "«список.txt», строка 2: «это список на 2026 год первое "
              "полугодие» — не имя ученика; строка пропущена.");
    EXPECT_EQ(bad.withoutClass, 1u);
}

// Tests made here differ only in name and day of December 2026, which is enough for both grouping
// by pupil and filtering by date.
TestRecord test(std::string name, int day) {
    TestRecord record;
    record.pieces = {std::move(name), 10, 7, 4, "", ""};
    record.date = CalendarDate{2026, 12, day};
    record.seconds = 0;
    return record;
}

TEST(ClassList, ListedPupilsAreShownInTheListsSpellingTestedOrNot) {
    // The first two names differ in case and spacing but must fall into one row. The third is not
    // on the list, so its row keeps the spelling of the test itself.
    const std::vector<TestRecord> records = {test("петров илья11a", 1), test("ПЕТРОВ ИЛЬЯ 11 А", 2),
                                             test("Гусева Вика 11А", 3)};
    PupilDecisions decisions;
    decisions.listed = {"Петров Илья 11А", "Борисов Тимофей 11А"};
    std::vector<PupilSummary> rows = summarisePupils(records, {}, decisions);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Петров Илья 11А");
    EXPECT_EQ(rows[0].tests.size(), 2u);
    EXPECT_EQ(rows[1].name, "Гусева Вика 11А");
    EXPECT_EQ(rows[2].name, "Борисов Тимофей 11А");
    EXPECT_TRUE(rows[2].tests.empty());
    EXPECT_EQ(rows[2].className, "11А");

    // No test in the dates chosen: still on the list, with none.
    rows = summarisePupils(records, {"петров", CalendarDate{2026, 12, 3}, {}, 0}, decisions);
    // The lower-case filter still finds Петров. His tests are from the 1st and 2nd, before the 3rd
    // where the range begins, so the row stays with an empty test list.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Петров Илья 11А");
    EXPECT_TRUE(rows[0].tests.empty());
    // A minimum of tests leaves them out.
    EXPECT_EQ(summarisePupils(records, {"", {}, {}, 1}, decisions).size(), 2u);
}

}  // namespace
}  // namespace quiz
