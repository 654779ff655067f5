#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/pupil_summary.h"
#include "quiz/text/calendar_date.h"

namespace quiz {

enum class PeriodKind { Week, Month };

// One class's tests of one week (Monday to Sunday, as ISO weeks run) or one calendar month.
struct PeriodAverage {
    CalendarDate start;  // the week's Monday or the month's first day
    int tests = 0;
    double shareRight = 0;               // right / questions over the tests, 0 to 1
    std::optional<double> averageGrade;  // over the tests that carry a grade
};

struct ClassPeriods {
    std::string className;               // as the pupils' summaries name it; empty: no class
    std::vector<PeriodAverage> periods;  // oldest first, only periods with tests
};

// The tests of the pupils shown grouped by class and by week or month: one entry per class in
// the order of the classes (ClassOrder: 9А before 10А), the pupils without a class last. Tests
// without a date are left out.
std::vector<ClassPeriods> classAveragesByPeriod(const std::vector<TestRecord>& records,
                                                const std::vector<PupilSummary>& pupils,
                                                PeriodKind kind);

// The first day of the week (its Monday) or of the month that holds date.
CalendarDate periodStart(const CalendarDate& date, PeriodKind kind);

}  // namespace quiz
