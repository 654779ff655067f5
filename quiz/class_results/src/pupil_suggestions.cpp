/*
 * Finds rows of the class results that may belong to one pupil, and records the teacher's answers
 * about them. suggestSamePupils prepares the words of every name once, compares rows within a
 * class by letter distance, then matches rows without a class to rows with one by their sorted
 * words; pairs the teacher has turned down are left out. Rows are referred to by their place in
 * pupils, so suggestions hold only for that same list. The deciding functions change only the
 * lists in PupilDecisions, not the rows.
 */
#include "quiz/class_results/pupil_suggestions.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "quiz/class_results/pupil_name.h"

namespace quiz {
namespace {

// Turns bytes into code points so that a Cyrillic letter counts as one letter and not as two
// bytes: D0 B9 gives 0x10, shifted by 6 to 0x400, plus 0x39, which is 0x439, «й». The bytes are
// not validated; the test on pos + k only stops a cut sequence from reading past the end.
std::u32string codePointsOf(const std::string& text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                                       : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && pos + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
        }
        out += point;
        pos += length;
    }
    return out;
}

// The name without its class, in the words' typed order and in alphabetical order.
struct NameWords {
    // Both forms are needed. «алина ким» and «элина ким» are one letter apart as typed, but
    // sorting moves «элина» behind «ким»; «петр иваноа» and «иванов петр» come close only when
    // sorted.
    std::u32string typed;
    std::u32string sorted;
    // Code points of the sorted form, spaces between words included: «ким ян» counts 6.
    std::size_t letters = 0;
};

// letterDistance over code points: no more than limit apart or limit + 1. Only the band of
// cells within limit of the diagonal is worked out, the others can only be farther.
int distanceWithin(const std::u32string& x, const std::u32string& y, int limit) {
    const auto gap = static_cast<int>(x.size()) - static_cast<int>(y.size());
    // Besides saving work, this keeps the band inside the row: with lengths at most limit apart,
    // from never passes the end of y and the last cell belongs to the band.
    if (gap > limit || -gap > limit) {
        return limit + 1;
    }
    const int far = limit + 1;
    const auto columns = static_cast<int>(y.size());
    // One row of the edit table is kept and overwritten. Cells outside the band hold far, so a
    // path through them can't win.
    std::vector<int> row(y.size() + 1, far);
    for (int j = 0; j <= std::min(columns, limit); ++j) {
        row[static_cast<std::size_t>(j)] = j;
    }
    for (int i = 1; i <= static_cast<int>(x.size()); ++i) {
        // With limit 2 and 6 letters in y, row 5 works out cells 3 to 6 only.
        const int from = std::max(1, i - limit);
        const int to = std::min(columns, i + limit);
        int diagonal = row[static_cast<std::size_t>(from - 1)];
        // The cell left of the band is the table's first column while i is within limit, where i
        // letters have been removed; further down it is outside the band. Its old value is saved
        // in diagonal first.
        row[static_cast<std::size_t>(from - 1)] = i <= limit && from == 1 ? i : far;
        int best = row[static_cast<std::size_t>(from - 1)];
        for (int j = from; j <= to; ++j) {
            const auto at = static_cast<std::size_t>(j);
            const int above = row[at];
            row[at] = std::min(
                {above + 1, row[at - 1] + 1,
                 diagonal + (x[static_cast<std::size_t>(i - 1)] == y[at - 1] ? 0 : 1), far});
            diagonal = above;
            best = std::min(best, row[at]);
        }
        if (to < columns) {
            row[static_cast<std::size_t>(to) + 1] = far;  // past the band: beyond the limit
        }
        // Costs never fall along a path, so once the whole row is past the limit the final cell
        // will be too.
        if (best > limit) {
            return far;
        }
    }
    return std::min(row[y.size()], far);
}

// className only tells whether there is a class to cut; what goes is the last word of the key, so
// «ким ян 11а» gives «ким ян». The two are not compared as text because classOf returns a capital
// letter and the key has a small one. A key that is nothing but a class stays whole.
std::string withoutClass(const std::string& key, const std::string& className) {
    if (className.empty() || key.size() <= className.size()) {
        return key;
    }
    const std::size_t space = key.rfind(' ');
    return space == std::string::npos ? key : key.substr(0, space);
}

// Covers the distances 1 and 2 that nearNames returns; from 5 on Russian needs another form.
std::string plural(int n) {
    return n == 1 ? "букву" : "буквы";
}

}  // namespace

// Counts inserted, removed and replaced letters, with anything above limit returned as limit + 1.
// Unlike distanceWithin it takes UTF-8 strings and works out every cell of a row.
int letterDistance(const std::string& a, const std::string& b, int limit) {
    const std::u32string x = codePointsOf(a);
    const std::u32string y = codePointsOf(b);
    const auto gap = static_cast<int>(x.size()) - static_cast<int>(y.size());
    if (gap > limit || -gap > limit) {
        return limit + 1;
    }
    std::vector<int> row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) {
        row[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        int best = row[0];
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const int above = row[j];
            // row[j] still holds the value from the row above here, and diagonal the one above and
            // to the left, saved before it was overwritten.
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
            best = std::min(best, row[j]);
        }
        if (best > limit) {
            return limit + 1;
        }
    }
    return std::min(row[y.size()], limit + 1);
}

namespace {

// The name of a row without its class, as typed and with its words sorted (the key the summary
// keeps with the name).
NameWords nameWordsOf(const PupilSummary& pupil) {
    const std::string className = classOf(pupil.name);
    std::string sortedKey;
    for (const NameVariant& variant : pupil.variants) {
        if (variant.name == pupil.name) {
            sortedKey = variant.key;
        }
    }
    // The key is worked out again only when no variant carries the shown name or its key is empty.
    if (sortedKey.empty()) {
        sortedKey = pupilWordsKey(pupil.name);
    }
    NameWords words{codePointsOf(withoutClass(pupilKey(pupil.name), className)),
                    codePointsOf(withoutClass(sortedKey, className))};
    words.letters = words.sorted.size();
    return words;
}

// The pairs of rows the teacher said are different pupils.
std::set<std::pair<std::size_t, std::size_t>> turnedDownPairs(
    const std::vector<PupilSummary>& pupils, const PupilDecisions& decisions) {
    std::unordered_map<std::string, std::size_t> pupilOfName;
    for (std::size_t i = 0; i < pupils.size(); ++i) {
        for (const NameVariant& variant : pupils[i].variants) {
            // emplace keeps the first row for a name found in several. All variants are entered,
            // so a decision still finds its row when another spelling is now the shown name.
            pupilOfName.emplace(variant.name, i);
        }
    }
    std::set<std::pair<std::size_t, std::size_t>> turnedDown;
    for (const auto& [a, b] : decisions.different) {
        const auto first = pupilOfName.find(a);
        const auto second = pupilOfName.find(b);
        if (first != pupilOfName.end() && second != pupilOfName.end()) {
            // The smaller place goes first, the same order in which suggestSamePupils looks a pair
            // up. Names no row has any more are passed over.
            turnedDown.insert(std::minmax(first->second, second->second));
        }
    }
    return turnedDown;
}

// The members of one class whose names are one or two letters apart, as places in members with
// the distance, in the order of the rows. Names two letters apart differ in length by two at
// most: each is compared only with those of about its length.
std::vector<std::tuple<std::size_t, std::size_t, int>> nearNames(
    const std::vector<std::size_t>& members, const std::vector<NameWords>& names) {
    std::vector<std::size_t> byLength(members.size());
    for (std::size_t m = 0; m < members.size(); ++m) {
        byLength[m] = m;
    }
    const auto length = [&](std::size_t m) { return names[members[m]].typed.size(); };
    std::stable_sort(byLength.begin(), byLength.end(),
                     [&](std::size_t a, std::size_t b) { return length(a) < length(b); });
    std::vector<std::tuple<std::size_t, std::size_t, int>> found;
    for (std::size_t p = 0; p < byLength.size(); ++p) {
        // Sorted by length, the first name more than two letters longer ends the search, as all
        // after it are at least as long. With lengths 5, 6 and 8, the 5 meets only the 6, and the
        // 6 meets the 8.
        for (std::size_t q = p + 1;
             q < byLength.size() && length(byLength[q]) <= length(byLength[p]) + 2; ++q) {
            const auto [m, n] = std::minmax(byLength[p], byLength[q]);
            const NameWords& a = names[members[m]];
            const NameWords& b = names[members[n]];
            const int distance = std::min(distanceWithin(a.typed, b.typed, 2),
                                          distanceWithin(a.sorted, b.sorted, 2));
            // One letter in four at most: «Ким Ян» and «Ким Ли» stay two pupils.
            if (distance >= 1 && distance <= 2 &&
                std::min(a.letters, b.letters) >= 4 * static_cast<std::size_t>(distance)) {
                found.emplace_back(m, n, distance);
            }
        }
    }
    // Pairs were found by length; sorting by place brings back the order of the rows.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::vector<PupilSuggestion> suggestSamePupils(const std::vector<PupilSummary>& pupils,
                                               const PupilDecisions& decisions) {
    std::vector<NameWords> names;
    std::map<std::string, std::vector<std::size_t>> ofClass;
    // Sorted words to rows with a class, across all classes, for matching the rows that have none.
    std::unordered_map<std::u32string, std::vector<std::size_t>> withClassBySorted;
    for (std::size_t i = 0; i < pupils.size(); ++i) {
        names.push_back(nameWordsOf(pupils[i]));
        if (!pupils[i].className.empty()) {
            ofClass[pupils[i].className].push_back(i);
            withClassBySorted[names.back().sorted].push_back(i);
        }
    }
    const auto turnedDown = turnedDownPairs(pupils, decisions);
    std::vector<PupilSuggestion> suggestions;
    // The one way into suggestions, so both passes drop turned-down pairs and put the smaller
    // place first. The passes can't offer the same pair twice: the first joins two rows with a
    // class, the second a row without one to a row with one.
    const auto offer = [&](std::size_t a, std::size_t b, std::string reason) {
        const auto pair = std::minmax(a, b);
        if (a != b && !turnedDown.contains(pair)) {
            suggestions.push_back({pair.first, pair.second, std::move(reason)});
        }
    };
    for (const auto& [className, members] : ofClass) {
        for (const auto& [m, n, distance] : nearNames(members, names)) {
            offer(members[m], members[n],
                  "в одном классе " + className + " имена отличаются на " +
                      std::to_string(distance) + " " + plural(distance));
        }
    }
    for (std::size_t i = 0; i < pupils.size(); ++i) {
        // A row that has a class gets end(), the same as no match, and is skipped.
        const auto found = !pupils[i].className.empty() ? withClassBySorted.end()
                                                        : withClassBySorted.find(names[i].sorted);
        if (found == withClassBySorted.end()) {
            continue;
        }
        // One name without a class can match several: «ким ян» is offered with both its 10А and
        // its 11А row.
        for (const std::size_t other : found->second) {
            offer(i, other, "то же имя без класса и с классом " + pupils[other].className);
        }
    }
    return suggestions;
}

namespace {

bool ofRow(const PupilSummary& row, const std::string& name) {
    return std::any_of(row.variants.begin(), row.variants.end(),
                       [&](const NameVariant& variant) { return variant.name == name; });
}

// The order of names in a stored pair carries no meaning, so both ways round are tried, and any
// spelling of a row counts.
bool joins(const std::pair<std::string, std::string>& pair, const PupilSummary& a,
           const PupilSummary& b) {
    return (ofRow(a, pair.first) && ofRow(b, pair.second)) ||
           (ofRow(b, pair.first) && ofRow(a, pair.second));
}

}  // namespace

void decideSamePupil(PupilDecisions& decisions, const PupilSummary& a, const PupilSummary& b) {
    // Earlier answers that these rows are different go first, under whichever spellings they were
    // given; otherwise the two lists would contradict each other.
    std::erase_if(decisions.different, [&](const auto& pair) { return joins(pair, a, b); });
    decisions.same.emplace_back(a.name, b.name);
}

void decideDifferentPupils(PupilDecisions& decisions, const PupilSummary& a,
                           const PupilSummary& b) {
    // Stored under the shown names; turnedDownPairs later finds the rows by any of their
    // spellings.
    decisions.different.emplace_back(a.name, b.name);
}

void splitPupilRow(PupilDecisions& decisions, const PupilSummary& row) {
    // One name in the row is enough to drop a pair, even when the other name belongs to no variant
    // of it.
    std::erase_if(decisions.same, [&](const auto& pair) {
        return ofRow(row, pair.first) || ofRow(row, pair.second);
    });
    // Every spelling is listed, so a row with three variants adds three names, less those already
    // in apart; splitting the same row twice adds nothing.
    for (const NameVariant& variant : row.variants) {
        if (std::find(decisions.apart.begin(), decisions.apart.end(), variant.name) ==
            decisions.apart.end()) {
            decisions.apart.push_back(variant.name);
        }
    }
}

}  // namespace quiz
