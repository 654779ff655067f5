#include "quiz/class_results/class_periods.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace quiz {

CalendarDate periodStart(const CalendarDate& date, PeriodKind kind) {
    if (kind == PeriodKind::Month) {
        return {date.year, date.month, 1};
    }
    const std::chrono::sys_days day{std::chrono::year(date.year) /
                                    std::chrono::month(static_cast<unsigned>(date.month)) /
                                    std::chrono::day(static_cast<unsigned>(date.day))};
    const unsigned sinceMonday = (std::chrono::weekday(day).iso_encoding() + 6) % 7;
    const std::chrono::year_month_day monday{day - std::chrono::days(sinceMonday)};
    return {static_cast<int>(monday.year()), static_cast<int>(unsigned(monday.month())),
            static_cast<int>(unsigned(monday.day()))};
}

namespace {

struct Sums {
    int tests = 0;
    long long questions = 0;
    long long right = 0;
    long long gradeSum = 0;
    int graded = 0;
};

}  // namespace

std::vector<ClassPeriods> classAveragesByPeriod(const std::vector<TestRecord>& records,
                                                const std::vector<PupilSummary>& pupils,
                                                PeriodKind kind) {
    std::map<std::string, std::map<CalendarDate, Sums>> byClass;
    for (const PupilSummary& pupil : pupils) {
        std::map<CalendarDate, Sums>& periods = byClass[pupil.className];
        for (const std::size_t index : pupil.tests) {
            const TestRecord& record = records[index];
            if (!record.date) {
                continue;
            }
            Sums& sums = periods[periodStart(*record.date, kind)];
            ++sums.tests;
            sums.questions += record.pieces.given;
            sums.right += record.pieces.right;
            if (record.pieces.grade) {
                sums.gradeSum += *record.pieces.grade;
                ++sums.graded;
            }
        }
    }
    std::vector<ClassPeriods> result;
    for (const auto& [className, periods] : byClass) {
        ClassPeriods entry{className, {}};
        for (const auto& [start, sums] : periods) {
            PeriodAverage average{start, sums.tests, 0, std::nullopt};
            if (sums.questions > 0) {
                average.shareRight = static_cast<double>(sums.right) / sums.questions;
            }
            if (sums.graded > 0) {
                average.averageGrade = static_cast<double>(sums.gradeSum) / sums.graded;
            }
            entry.periods.push_back(average);
        }
        if (!entry.periods.empty()) {
            result.push_back(std::move(entry));
        }
    }
    // The pupils without a class, sorted first under the empty name, come last.
    if (!result.empty() && result.front().className.empty() && result.size() > 1) {
        std::rotate(result.begin(), result.begin() + 1, result.end());
    }
    return result;
}

}  // namespace quiz
