#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/pupil_decisions.h"
#include "quiz/class_results/pupil_trend.h"
#include "quiz/text/calendar_date.h"

namespace quiz {

// Which tests count: a pupil whose name or class holds every word of text (compared as
// pupilKey compares names), taken between from and to (both days included; a test without a
// readable date counts only when neither bound is set).
struct RecordFilter {
    std::string text;
    std::optional<CalendarDate> from;
    std::optional<CalendarDate> to;
    std::size_t minTests = 0;  // pupils with fewer tests in the dates are left out
};

struct NameVariant {
    std::string name;  // exactly as typed
    int tests = 0;
    std::string key;  // pupilWordsKey of the name, which the text filter looks in
};

// One pupil: the tests of every name that pupilKey makes the same.
struct PupilSummary {
    std::string key;                    // the row: pupilWordsKey of its names, or the teacher's
    std::string name;                   // the variant typed most often (the latest on a tie)
    std::string className;              // «11А» of the names typed with a class, or empty
    std::vector<NameVariant> variants;  // most often typed first
    std::vector<std::size_t> tests;     // indices into the records, oldest first
    int questions = 0;
    int right = 0;
    double shareRight = 0;    // right / questions, 0 to 1
    double averageGrade = 0;  // over the tests that carry a grade; 0 when none does
    std::optional<int> lastGrade;
    std::optional<CalendarDate> firstDate;
    std::optional<CalendarDate> lastDate;
    std::optional<ShareTrend> trend;  // the recent tests against the earlier ones
};

// One summary per pupil over the records that pass the filter, in the order of the pupils'
// first tests. Tests are ordered by date and time where readable, else as read. Names are one
// pupil as pupilWordsKey makes them one and as the teacher decided; a pupil is shown with all
// the tests of the dates when any of the pupil's names passes the text filter.
std::vector<PupilSummary> summarisePupils(const std::vector<TestRecord>& records,
                                          const RecordFilter& filter = {},
                                          const PupilDecisions& decisions = {});

// The rows of all (summarisePupils without a text and a minimum) that filter's text and minimum
// keep, as summarisePupils with them gives them: a keystroke in the filter needs no new sum.
std::vector<PupilSummary> pickPupils(const std::vector<PupilSummary>& all,
                                     const RecordFilter& filter);
// The same rows as indices into all, in its order.
std::vector<std::size_t> pickPupilRows(const std::vector<PupilSummary>& all,
                                       const RecordFilter& filter);

}  // namespace quiz
