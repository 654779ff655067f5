/*
 * Averages the test results of each class over weeks or months. daysByClass first sums the dated
 * tests by class and day, periodsOf then folds those days into periods, and classAveragesByPeriod
 * orders the classes for the caller. Up to the last step only whole-number sums are carried, so a
 * period's average weighs every question or grade equally instead of averaging daily averages: 1
 * right of 2 on one day and 8 of 8 on another give 9 / 10, not 0.75.
 */
#include "quiz/class_results/class_periods.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <unordered_map>

#include "quiz/class_results/class_order.h"

namespace quiz {

// The first day of the period serves as its identity: two dates share a period exactly when their
// starts are equal.
CalendarDate periodStart(const CalendarDate& date, PeriodKind kind) {
    if (kind == PeriodKind::Month) {
        return {date.year, date.month, 1};
    }
    const std::chrono::sys_days day{std::chrono::year(date.year) /
                                    std::chrono::month(static_cast<unsigned>(date.month)) /
                                    std::chrono::day(static_cast<unsigned>(date.day))};
    // ISO weekdays run from 1 for Monday to 7 for Sunday, so this gives 0 to 6 days to step back.
    // Thursday 1 January 2026 is 4, (4 + 6) % 7 = 3, and its week starts on 29 December 2025, in
    // the previous year.
    const unsigned sinceMonday = (std::chrono::weekday(day).iso_encoding() + 6) % 7;
    const std::chrono::year_month_day monday{day - std::chrono::days(sinceMonday)};
    return {static_cast<int>(monday.year()), static_cast<int>(unsigned(monday.month())),
            static_cast<int>(unsigned(monday.day()))};
}

namespace {

// graded is kept apart from tests because a test may have no grade and must not pull the average
// grade down.
struct Sums {
    int tests = 0;
    long long questions = 0;
    long long right = 0;
    long long gradeSum = 0;
    int graded = 0;

    void add(const Sums& other) {
        tests += other.tests;
        questions += other.questions;
        right += other.right;
        gradeSum += other.gradeSum;
        graded += other.graded;
    }
};

struct DaySums {
    CalendarDate date;
    Sums sums;
};

using Days = std::unordered_map<long long, DaySums>;
using DaysByClass = std::map<std::string, Days, ClassOrder>;

// Adds tests into the days of their class. Tests come by date: many follow one of the same
// day and class, whose sums are kept at hand.
class DayTally {
  public:
    void add(Days& days, const TestRecord& record) {
        if (!record.date) {
            return;
        }
        // The days container is compared as well as the date, since two classes can have tests on
        // the same date.
        if (day_ == nullptr || days_ != &days || day_->date != *record.date) {
            days_ = &days;
            // The pointer stays good while more days are added: a rehash of an unordered_map does
            // not move its elements. Erasing days during a tally would break this.
            day_ = &days[daysSinceEpoch(*record.date)];
            day_->date = *record.date;
        }
        Sums& sums = day_->sums;
        ++sums.tests;
        sums.questions += record.pieces.given;
        sums.right += record.pieces.right;
        if (record.pieces.grade) {
            sums.gradeSum += *record.pieces.grade;
            ++sums.graded;
        }
    }

  private:
    DaySums* day_ = nullptr;
    Days* days_ = nullptr;
};

// A million tests are summed day by day in a hash table per class, taken in the order of the
// records (read from end to end, not pupil by pupil across them); a few, pupil by pupil.
DaysByClass daysByClass(const std::vector<TestRecord>& records,
                        const std::vector<PupilSummary>& pupils) {
    DaysByClass byClass;
    DayTally tally;
    std::size_t total = 0;
    for (const PupilSummary& pupil : pupils) {
        total += pupil.tests.size();
    }
    // With 80,000 records the limit is 10,000 tests; below 32,768 records it stays at 4096.
    if (total < std::max<std::size_t>(4096, records.size() / 8)) {
        for (const PupilSummary& pupil : pupils) {
            Days& days = byClass[pupil.className];
            for (const std::size_t index : pupil.tests) {
                tally.add(days, records[index]);
            }
        }
        return byClass;
    }
    // One slot per record, null for records of no listed pupil. The Days pointers survive later
    // insertions because byClass is a std::map. An index should belong to one pupil only, as a
    // slot holds a single class.
    std::vector<Days*> classOf(records.size(), nullptr);
    for (const PupilSummary& pupil : pupils) {
        Days* days = &byClass[pupil.className];
        for (const std::size_t index : pupil.tests) {
            classOf[index] = days;
        }
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (classOf[index] != nullptr) {
            tally.add(*classOf[index], records[index]);
        }
    }
    return byClass;
}

// The few hundred days of a class folded into its weeks or months, oldest first.
std::vector<PeriodAverage> periodsOf(const Days& days, PeriodKind kind) {
    std::vector<const DaySums*> ordered;
    ordered.reserve(days.size());
    for (const auto& [number, day] : days) {
        ordered.push_back(&day);
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const DaySums* a, const DaySums* b) { return a->date < b->date; });
    std::vector<std::pair<CalendarDate, Sums>> periods;
    for (const DaySums* day : ordered) {
        const CalendarDate start = periodStart(day->date, kind);
        // The days are sorted, so those of one period are neighbours and comparing with the last
        // period is enough.
        if (periods.empty() || periods.back().first != start) {
            periods.push_back({start, {}});
        }
        periods.back().second.add(day->sums);
    }
    std::vector<PeriodAverage> averages;
    for (const auto& [start, sums] : periods) {
        // Without questions the share stays 0, and without grades the average grade stays empty;
        // the guards below also prevent a division by zero.
        PeriodAverage average{start, sums.tests, 0, std::nullopt};
        if (sums.questions > 0) {
            average.shareRight = static_cast<double>(sums.right) / sums.questions;
        }
        if (sums.graded > 0) {
            average.averageGrade = static_cast<double>(sums.gradeSum) / sums.graded;
        }
        averages.push_back(average);
    }
    return averages;
}

}  // namespace

std::vector<ClassPeriods> classAveragesByPeriod(const std::vector<TestRecord>& records,
                                                const std::vector<PupilSummary>& pupils,
                                                PeriodKind kind) {
    std::vector<ClassPeriods> result;
    for (const auto& [className, days] : daysByClass(records, pupils)) {
        ClassPeriods entry{className, periodsOf(days, kind)};
        // A class whose pupils have no dated tests still got an entry in the map; it is left out
        // here.
        if (!entry.periods.empty()) {
            result.push_back(std::move(entry));
        }
    }
    // The pupils without a class, sorted first under the empty name, come last.
    if (!result.empty() && result.front().className.empty() && result.size() > 1) {
        // Rotating by one keeps the order of the others: "", 5А, 11Б becomes 5А, 11Б, "".
        std::rotate(result.begin(), result.begin() + 1, result.end());
    }
    return result;
}

}  // namespace quiz
