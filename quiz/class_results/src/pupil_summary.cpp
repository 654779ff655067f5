#include "quiz/class_results/pupil_summary.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "quiz/class_results/pupil_name.h"

namespace quiz {
namespace {

struct PupilName {
    std::string key;  // the words of the name, for the filter
    std::string row;  // the row it is counted in
    std::string className;
    const std::string* typed = nullptr;    // the name exactly as typed
    mutable std::size_t pupil = kNoPupil;  // the row's place among the pupils, once known
    static constexpr std::size_t kNoPupil = static_cast<std::size_t>(-1);
};

// The row of each name: its words, or the name itself where the teacher set it apart, and the
// rows the teacher merged counted as one.
class PupilRows {
  public:
    explicit PupilRows(const PupilDecisions& decisions)
        : apart_(decisions.apart.begin(), decisions.apart.end()) {
        for (const auto& [a, b] : decisions.same) {
            const std::string first = rowOf(keyOf(a));
            const std::string second = rowOf(keyOf(b));
            if (first != second) {
                parent_[std::max(first, second)] = std::min(first, second);
            }
        }
    }
    std::string keyOf(const std::string& name) const {
        return apart_.contains(name) ? std::string(kApartMark) + name : pupilWordsKey(name);
    }
    std::string rowOf(std::string key) const {
        for (auto up = parent_.find(key); up != parent_.end(); up = parent_.find(key)) {
            key = up->second;
        }
        return key;
    }

  private:
    static constexpr std::string_view kApartMark = "\x01";
    std::unordered_set<std::string> apart_;
    std::unordered_map<std::string, std::string> parent_;
};

// pupilKey is worth computing once per name typed, not once per test.
class NameCache {
  public:
    explicit NameCache(const PupilRows& rows) : rows_(rows) {}
    const PupilName& of(const std::string& name) {
        auto found = names_.find(name);
        if (found == names_.end()) {
            found = names_
                        .emplace(name, PupilName{pupilWordsKey(name),
                                                 rows_.rowOf(rows_.keyOf(name)), classOf(name)})
                        .first;
            found->second.typed = &found->first;
        }
        return found->second;
    }

  private:
    const PupilRows& rows_;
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

// One name of a row: how many tests were typed with it, and the last of them.
struct Tally {
    const PupilName* name = nullptr;
    int tests = 0;
    std::size_t latest = 0;  // the place of its last test among the pupil's
};

// What the sums need of a record, close together: a million records are far apart in memory,
// and each pupil's tests are taken from all over them.
struct TestFigures {
    long long when = -1;  // seconds since 1970 by date and time; -1 without either
    std::optional<CalendarDate> date;
    std::int16_t given = 0;
    std::int16_t right = 0;
    std::optional<std::int16_t> grade;
};

TestFigures figuresOf(const TestRecord& record) {
    TestFigures figures{-1, record.date, record.pieces.given, record.pieces.right,
                        record.pieces.grade};
    if (record.date && record.seconds && *record.seconds >= 0 && *record.seconds < 86400) {
        figures.when = daysSinceEpoch(*record.date) * 86400 + *record.seconds;
    }
    return figures;
}

void sortTests(std::vector<std::size_t>& tests, const std::vector<TestRecord>& records,
               const std::vector<TestFigures>& figures) {
    // Dated and timed tests, read in their order as a journal keeps them, need no sort; the
    // order is the same either way.
    const bool timed = std::all_of(tests.begin(), tests.end(),
                                   [&](std::size_t index) { return figures[index].when >= 0; });
    const bool sorted =
        timed && std::is_sorted(tests.begin(), tests.end(), [&](std::size_t a, std::size_t b) {
            return figures[a].when != figures[b].when ? figures[a].when < figures[b].when : a < b;
        });
    if (!timed) {
        std::stable_sort(tests.begin(), tests.end(), [&](std::size_t a, std::size_t b) {
            return earlier(records[a], a, records[b], b);
        });
    } else if (!sorted) {  // the same order, by the figures at hand
        std::sort(tests.begin(), tests.end(), [&](std::size_t a, std::size_t b) {
            return figures[a].when != figures[b].when ? figures[a].when < figures[b].when : a < b;
        });
    }
}

// The figures of one test added to its pupil's.
void addFigures(PupilSummary& pupil, const TestFigures& test, int& graded, int& gradeSum) {
    pupil.questions += test.given;
    pupil.right += test.right;
    if (test.grade) {
        ++graded;
        gradeSum += *test.grade;
        pupil.lastGrade = *test.grade;
    }
    if (test.date) {
        if (!pupil.firstDate || *test.date < *pupil.firstDate) {
            pupil.firstDate = test.date;
        }
        if (!pupil.lastDate || *pupil.lastDate < *test.date) {
            pupil.lastDate = test.date;
        }
    }
}

// How often, and how lately, each spelling of a pupil's name was typed, tests taken in order.
class NameTallies {
  public:
    void count(const PupilName* name) {
        // A pupil mostly types one way: the tally of the test before is looked at first.
        if (last_ >= tallies_.size() || tallies_[last_].name != name) {
            last_ = 0;
            while (last_ < tallies_.size() && tallies_[last_].name != name) {
                ++last_;
            }
            if (last_ == tallies_.size()) {
                tallies_.push_back({name});
            }
        }
        ++tallies_[last_].tests;
        tallies_[last_].latest = seen_++;
    }

    // The spellings, most often typed first; as often, in the order of their texts. The name
    // shown is typed most often, the latest of those on a tie; the class is the one of the
    // name typed most often with one, so that a merged row without a class takes it.
    void nameRow(PupilSummary& pupil) {
        std::sort(tallies_.begin(), tallies_.end(), [](const Tally& a, const Tally& b) {
            return a.tests != b.tests ? a.tests > b.tests : *a.name->typed < *b.name->typed;
        });
        const Tally* shown = &tallies_.front();
        for (const Tally& tally : tallies_) {
            pupil.variants.push_back({*tally.name->typed, tally.tests, tally.name->key});
            if (tally.tests == shown->tests && tally.latest > shown->latest) {
                shown = &tally;
            }
        }
        pupil.name = *shown->name->typed;
        pupil.className = shown->name->className;
        for (auto tally = tallies_.begin(); pupil.className.empty() && tally != tallies_.end();
             ++tally) {
            pupil.className = tally->name->className;
        }
    }

  private:
    std::vector<Tally> tallies_;
    std::size_t last_ = 0;
    std::size_t seen_ = 0;
};

// figures and nameOf: of each record counted, by its place among the records.
void complete(PupilSummary& pupil, const std::vector<TestRecord>& records,
              const std::vector<TestFigures>& figures,
              const std::vector<const PupilName*>& nameOf) {
    sortTests(pupil.tests, records, figures);
    NameTallies names;
    std::vector<std::pair<int, int>> givenAndRight;
    givenAndRight.reserve(pupil.tests.size());
    int graded = 0;
    int gradeSum = 0;
    for (const std::size_t index : pupil.tests) {
        addFigures(pupil, figures[index], graded, gradeSum);
        givenAndRight.emplace_back(figures[index].given, figures[index].right);
        names.count(nameOf[index]);
    }
    pupil.shareRight = pupil.questions > 0 ? double(pupil.right) / pupil.questions : 0;
    pupil.trend = shareTrend(givenAndRight);
    pupil.averageGrade = graded > 0 ? double(gradeSum) / graded : 0;
    names.nameRow(pupil);
}

bool withinDates(const TestRecord& record, const RecordFilter& filter) {
    if (!filter.from && !filter.to) {
        return true;
    }
    return record.date && (!filter.from || !(*record.date < *filter.from)) &&
           (!filter.to || !(*filter.to < *record.date));
}

// The pupils of the class lists: a listed pupil's row shows the list's spelling, and one without
// a test in the dates is shown with none. Returns, for each row that was there before, the
// list's spelling of it, or nothing.
std::vector<std::string> addListedPupils(const std::vector<std::string>& listedNames,
                                         const PupilRows& rows, const std::string& wanted,
                                         std::unordered_map<std::string, std::size_t>& pupilOfKey,
                                         std::vector<PupilSummary>& pupils,
                                         std::vector<bool>& wantedPupil) {
    std::vector<std::string> listedName(pupils.size());
    for (const std::string& listed : listedNames) {
        const std::string row = rows.rowOf(rows.keyOf(listed));
        auto [found, added] = pupilOfKey.emplace(row, pupils.size());
        if (added) {
            pupils.push_back({});
            pupils.back().key = row;
            pupils.back().name = listed;
            pupils.back().className = classOf(listed);
            wantedPupil.push_back(holdsEveryWord(pupilWordsKey(listed), wanted));
            listedName.emplace_back();
        } else if (found->second < listedName.size()) {
            listedName[found->second] = listed;
        }
    }
    return listedName;
}

}  // namespace

std::vector<PupilSummary> summarisePupils(const std::vector<TestRecord>& records,
                                          const RecordFilter& filter,
                                          const PupilDecisions& decisions) {
    const PupilRows rows(decisions);
    NameCache names(rows);
    const std::string wanted = pupilKey(filter.text);
    std::unordered_map<std::string, std::size_t> pupilOfKey;
    std::vector<PupilSummary> pupils;
    std::vector<bool> wantedPupil;
    std::vector<const PupilName*> nameOf(records.size());
    std::vector<TestFigures> figures(records.size());
    for (std::size_t index = 0; index < records.size(); ++index) {
        const PupilName& name = names.of(records[index].pieces.name);
        if (!withinDates(records[index], filter)) {
            continue;
        }
        nameOf[index] = &name;
        figures[index] = figuresOf(records[index]);
        if (name.pupil == PupilName::kNoPupil) {
            auto [found, added] = pupilOfKey.try_emplace(name.row, pupils.size());
            if (added) {
                pupils.push_back({});
                pupils.back().key = name.row;
                wantedPupil.push_back(false);
            }
            name.pupil = found->second;
        }
        pupils[name.pupil].tests.push_back(index);
        // A row is shown whole when any of its names is wanted.
        if (!wantedPupil[name.pupil] && holdsEveryWord(name.key, wanted)) {
            wantedPupil[name.pupil] = true;
        }
    }
    const std::vector<std::string> listedName =
        addListedPupils(decisions.listed, rows, wanted, pupilOfKey, pupils, wantedPupil);
    std::vector<PupilSummary> shown;
    for (std::size_t i = 0; i < pupils.size(); ++i) {
        if (wantedPupil[i] && pupils[i].tests.size() >= filter.minTests) {
            if (!pupils[i].tests.empty()) {
                complete(pupils[i], records, figures, nameOf);
            }
            if (!listedName[i].empty()) {
                pupils[i].name = listedName[i];
                if (const std::string listedClass = classOf(listedName[i]); !listedClass.empty()) {
                    pupils[i].className = listedClass;
                }
            }
            shown.push_back(std::move(pupils[i]));
        }
    }
    return shown;
}

std::vector<std::size_t> pickPupilRows(const std::vector<PupilSummary>& all,
                                       const RecordFilter& filter) {
    const std::string wanted = pupilKey(filter.text);
    std::vector<std::size_t> picked;
    for (std::size_t row = 0; row < all.size(); ++row) {
        const PupilSummary& pupil = all[row];
        if (pupil.tests.size() < filter.minTests) {
            continue;
        }
        bool shown = wanted.empty() ||
                     (pupil.variants.empty() && holdsEveryWord(pupilWordsKey(pupil.name), wanted));
        for (auto variant = pupil.variants.begin(); !shown && variant != pupil.variants.end();
             ++variant) {
            shown = holdsEveryWord(
                variant->key.empty() ? pupilWordsKey(variant->name) : variant->key, wanted);
        }
        if (shown) {
            picked.push_back(row);
        }
    }
    return picked;
}

std::vector<PupilSummary> pickPupils(const std::vector<PupilSummary>& all,
                                     const RecordFilter& filter) {
    std::vector<PupilSummary> picked;
    for (const std::size_t row : pickPupilRows(all, filter)) {
        picked.push_back(all[row]);
    }
    return picked;
}

}  // namespace quiz
