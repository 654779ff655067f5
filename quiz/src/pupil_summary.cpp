/*
 * Groups test records by pupil and works out the totals, grades, dates and display name of each.
 * summarisePupils makes one pass over the records, filtering them and collecting their indices
 * under the pupil's key; complete then fills in each summary from those indices. Filtering comes
 * first, so every figure covers just the tests that passed, and a pupil with none is not listed.
 * The summaries hold indices into the records given, so they are of use only with that same
 * vector, unchanged.
 */
#include "quiz/pupil_summary.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "quiz/pupil_name.h"

namespace quiz {
namespace {

struct PupilName {
    std::string key;
    std::string className;
};

// pupilKey is worth computing once per name typed, not once per test.
class NameCache {
  public:
    // The reference stays good while more names are added, because an unordered_map does not move
    // its elements when it grows.
    const PupilName& of(const std::string& name) {
        auto found = names_.find(name);
        if (found == names_.end()) {
            found = names_.emplace(name, PupilName{pupilWordsKey(name), classOf(name)}).first;
        }
        return found->second;
    }

  private:
    std::unordered_map<std::string, PupilName> names_;
};

// Tests of one day by their time; a test without a date or time keeps its place as read.
bool earlier(const TestRecord& a, std::size_t ia, const TestRecord& b, std::size_t ib) {
    if (a.date && b.date && *a.date != *b.date) {
        return *a.date < *b.date;
    }
    if (a.date && b.date && a.seconds && b.seconds && *a.seconds != *b.seconds) {
        return *a.seconds < *b.seconds;
    }
    return ia < ib;
}

// Needs at least one test in pupil.tests, or front() below has nothing to return; summarisePupils
// adds one as it creates each pupil. It adds to the sums and variants already there, so it must
// run once per summary.
void complete(PupilSummary& pupil, const std::vector<TestRecord>& records) {
    std::stable_sort(pupil.tests.begin(), pupil.tests.end(), [&](std::size_t a, std::size_t b) {
        return earlier(records[a], a, records[b], b);
    });
    std::map<std::string, int> counts;
    std::map<std::string, std::size_t> latest;
    std::size_t seen = 0;
    int graded = 0;
    int gradeSum = 0;
    for (const std::size_t index : pupil.tests) {
        const TestRecord& record = records[index];
        pupil.questions += record.pieces.given;
        pupil.right += record.pieces.right;
        if (record.pieces.grade) {
            ++graded;
            gradeSum += *record.pieces.grade;
            // Overwritten at each graded test, so the last one in the sorted order stays; tests
            // without a grade leave it alone.
            pupil.lastGrade = *record.pieces.grade;
        }
        // Dates are compared one by one rather than taken from the two ends of the list, where a
        // test without a date may stand.
        if (record.date) {
            if (!pupil.firstDate || *record.date < *pupil.firstDate) {
                pupil.firstDate = record.date;
            }
            if (!pupil.lastDate || *pupil.lastDate < *record.date) {
                pupil.lastDate = record.date;
            }
        }
        ++counts[record.pieces.name];
        // Keeps the position of the last test under this spelling, used below to settle ties.
        latest[record.pieces.name] = seen++;
    }
    // A share from 0 to 1: 7 right of 10 gives 0.7, and no questions give 0 instead of a division
    // by zero.
    pupil.shareRight = pupil.questions > 0 ? double(pupil.right) / pupil.questions : 0;
    pupil.averageGrade = graded > 0 ? double(gradeSum) / graded : 0;
    for (const auto& [name, tests] : counts) {
        pupil.variants.push_back({name, tests});
    }
    std::stable_sort(pupil.variants.begin(), pupil.variants.end(),
                     [](const NameVariant& a, const NameVariant& b) { return a.tests > b.tests; });
    pupil.name = pupil.variants.front().name;
    // Among the spellings used equally often, the one used last becomes the display name: with two
    // tests each, the spelling of the latest test wins.
    for (const NameVariant& variant : pupil.variants) {
        if (variant.tests == pupil.variants.front().tests &&
            latest[variant.name] > latest[pupil.name]) {
            pupil.name = variant.name;
        }
    }
}

// «иванов 11а» finds «иванов петр 11а»: each word of the wanted text somewhere in the key.
bool holdsEveryWord(const std::string& key, const std::string& wanted) {
    std::size_t start = 0;
    while (start < wanted.size()) {
        // For the last word find gives npos, which min turns into the end of the text; start then
        // passes the end and the loop stops. An empty text matches everyone.
        const std::size_t end = std::min(wanted.find(' ', start), wanted.size());
        if (key.find(wanted.substr(start, end - start)) == std::string::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool withinDates(const TestRecord& record, const RecordFilter& filter) {
    if (!filter.from && !filter.to) {
        return true;
    }
    // Both ends are included. Once either limit is set, a test without a date is left out.
    return record.date && (!filter.from || !(*record.date < *filter.from)) &&
           (!filter.to || !(*filter.to < *record.date));
}

}  // namespace

std::vector<PupilSummary> summarisePupils(const std::vector<TestRecord>& records,
                                          const RecordFilter& filter) {
    NameCache names;
    const std::string wanted = pupilKey(filter.text);
    std::unordered_map<std::string, std::size_t> pupilOfKey;
    std::vector<PupilSummary> pupils;
    for (std::size_t index = 0; index < records.size(); ++index) {
        const PupilName& name = names.of(records[index].pieces.name);
        if (!holdsEveryWord(name.key, wanted) || !withinDates(records[index], filter)) {
            continue;
        }
        // The index offered is the place the new pupil is about to take; for a key already known
        // emplace changes nothing and found leads to the existing pupil. Pupils thus come out in
        // the order of their first matching test.
        auto [found, added] = pupilOfKey.emplace(name.key, pupils.size());
        if (added) {
            pupils.push_back({});
            pupils.back().key = name.key;
            // The class comes from the first spelling met under this key.
            pupils.back().className = name.className;
        }
        pupils[found->second].tests.push_back(index);
    }
    for (PupilSummary& pupil : pupils) {
        complete(pupil, records);
    }
    return pupils;
}

}  // namespace quiz
