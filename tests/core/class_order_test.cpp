// Classes in the order a school counts them, in the table, the charts and the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quiz/class_results/class_order.h"
#include "quiz/class_results/class_periods.h"
#include "quiz/class_results/pupil_summary.h"

namespace quiz {
namespace {

TEST(ClassOrder, ByNumberThenByLetter) {
    struct Case {
        std::string a;
        std::string b;
        bool before;
    };
    const std::vector<Case> cases = {
        {"9А", "10А", true},    // text would put «10А» first
        {"10А", "9А", false},   //
        {"10А", "10Б", true},   // one number: by the letter
        {"10Б", "11А", true},   //
        {"11Б", "11Б", false},  // never before itself
        {"5", "5А", true},      // a class without a letter before its lettered ones
        {"", "5А", true},       // no class first
        {"—", "1А", true},      // nor a name without a number
        {"", "—", true},        // those two as text
        {"2А", "12А", true},    //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classBefore(c.a, c.b), c.before) << c.a << " before " << c.b;
    }
    std::vector<std::string> classes = {"11Б", "10А", "9А", "11А", "5Б", "10Б", "", "5А"};
    std::sort(classes.begin(), classes.end(), ClassOrder());
    EXPECT_EQ(classes,
              (std::vector<std::string>{"", "5А", "5Б", "9А", "10А", "10Б", "11А", "11Б"}));
}

TEST(ClassOrder, TheClassesSideBySideComeInTheSchoolsOrder) {
    std::vector<TestRecord> records;
    for (const char* name : {"Ким Ян 11Б", "Орлов Лев 9А", "Ёлкина Ира", "Ли Ян 10А"}) {
        TestRecord record;
        record.pieces = {name, 10, 7, 4, "01.12.2026", "9:00:00"};
        record.date = CalendarDate{2026, 12, 1};
        record.seconds = 9 * 3600;
        records.push_back(record);
    }
    std::vector<std::string> order;
    for (const ClassPeriods& entry :
         classAveragesByPeriod(records, summarisePupils(records), PeriodKind::Week)) {
        order.push_back(entry.className);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"9А", "10А", "11Б", ""}));  // no class last
}

}  // namespace
}  // namespace quiz
