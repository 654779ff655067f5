#include "quiz/text/record_moment.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace quiz {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kCyrillicGe = "г";
constexpr std::string_view kCyrillicChe = "ч";

// A text split into its digit groups and the texts around them: parts[0] digits[0] parts[1]
// ... digits[n-1] parts[n].
struct Pieces {
    std::vector<int> numbers;
    std::vector<std::size_t> digits;
    std::vector<std::string> parts;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits text; none when a text around the numbers holds a character allowed returns false for.
template <typename Allowed>
std::optional<Pieces> splitAtNumbers(std::string_view text, Allowed allowed) {
    Pieces pieces;
    pieces.parts.emplace_back();
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (isDigit(text[pos])) {
            const std::size_t start = pos;
            int value = 0;
            while (pos < text.size() && isDigit(text[pos])) {
                if (pos - start < 6) {
                    value = value * 10 + (text[pos] - '0');
                }
                ++pos;
            }
            pieces.numbers.push_back(value);
            pieces.digits.push_back(pos - start);
            pieces.parts.emplace_back();
            continue;
        }
        const std::size_t length = allowed(text.substr(pos));
        if (length == 0) {
            return std::nullopt;
        }
        pieces.parts.back() += text.substr(pos, length);
        pos += length;
    }
    return pieces;
}

// The ASCII letters in upper case, a no-break space as a space, runs of spaces as one and
// none at either end, nor commas at the end.
std::string normalWords(std::string_view text) {
    std::string words;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        char c = text[pos];
        if (text.substr(pos).starts_with(kNoBreakSpace)) {
            c = ' ';
            ++pos;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c == ' ' && (words.empty() || words.back() == ' ')) {
            continue;
        }
        words += c;
    }
    while (!words.empty() && (words.back() == ' ' || words.back() == ',')) {
        words.pop_back();
    }
    return words;
}

// The morning and evening words of the 12-hour clocks the trainer can write, in upper case.
struct DayHalf {
    std::string_view word;
    int shift;  // hours added to 1-12 taken modulo 12
};
constexpr std::array kDayHalves = {
    DayHalf{"AM", 0},          DayHalf{"PM", 12},       DayHalf{"A.M.", 0},
    DayHalf{"P.M.", 12},       DayHalf{"A. M.", 0},     DayHalf{"P. M.", 12},
    DayHalf{"AN", 0},          DayHalf{"EW", 12},       DayHalf{"E PARADITES", 0},
    DayHalf{"E PASDITES", 12}, DayHalf{"GH", 0},        DayHalf{"GD", 12},
    DayHalf{"HENGIHENGI", 0},  DayHalf{"EFIAFI", 12},   DayHalf{"N TUFAT", 0},
    DayHalf{"N TMEDDIT", 12},  DayHalf{"PG", 0},        DayHalf{"PTG", 12},
    DayHalf{"SAFIYA", 0},      DayHalf{"YAMMA", 12},    DayHalf{"SUBAKA", 0},
    DayHalf{"ULUCHELO", 0},    DayHalf{"AKASUBA", 12},  DayHalf{"VM.", 0},
    DayHalf{"NM.", 12},        DayHalf{"WD", 0},        DayHalf{"WB", 12},
    DayHalf{"RW", 0},          DayHalf{"DA TARDE", 12},
};

std::optional<int> dayHalfShift(std::string_view words) {
    const std::string normal = normalWords(words);
    for (const DayHalf& half : kDayHalves) {
        if (normal == half.word) {
            return half.shift;
        }
    }
    return std::nullopt;
}

// The characters a time's words and separators are written with: Latin letters, «ч.» of
// «21:05:07 ч.», punctuation and spaces.
std::size_t timeCharacter(std::string_view rest) {
    const char c = rest[0];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        std::string_view(" .:,-[]()").find(c) != std::string_view::npos) {
        return 1;
    }
    for (const std::string_view multi : {kNoBreakSpace, kCyrillicChe}) {
        if (rest.starts_with(multi)) {
            return multi.size();
        }
    }
    return 0;
}

// A date's separators: dots, slashes, hyphens and spaces, and «г.» at its end.
std::size_t dateCharacter(std::string_view rest) {
    if (std::string_view(" ./-").find(rest[0]) != std::string_view::npos) {
        return 1;
    }
    for (const std::string_view multi : {kNoBreakSpace, kCyrillicGe}) {
        if (rest.starts_with(multi)) {
            return multi.size();
        }
    }
    return 0;
}

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

std::optional<CalendarDate> validDate(int year, int month, int day, std::size_t yearDigits) {
    if (yearDigits == 2) {
        year += 2000;
    } else if (yearDigits != 4) {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    return CalendarDate{year, month, day};
}

// One date text taken apart: its three numbers and how it is written.
struct DateShape {
    std::array<int, 3> numbers{};
    std::array<std::size_t, 3> digits{};
    std::string key;  // texts with one key were written by one setting
    std::vector<DateOrder> orders;
};

std::optional<DateShape> dateShape(std::string_view text) {
    const auto pieces = splitAtNumbers(text, dateCharacter);
    if (!pieces || pieces->numbers.size() != 3 || !pieces->parts[0].empty()) {
        return std::nullopt;
    }
    DateShape shape;
    for (std::size_t i = 0; i < 3; ++i) {
        shape.numbers[i] = pieces->numbers[i];
        shape.digits[i] = pieces->digits[i];
        if (shape.digits[i] == 3 || shape.digits[i] > 4) {
            return std::nullopt;
        }
    }
    // Between the numbers one separator, spaces around it allowed; «г» only after the year.
    for (std::size_t i = 1; i <= 2; ++i) {
        const std::string& part = pieces->parts[i];
        if (part.empty() || part.find(kCyrillicGe) != std::string::npos) {
            return std::nullopt;
        }
    }
    const std::string& tail = pieces->parts[3];
    const std::string tailWords = normalWords(tail);
    if (!tailWords.empty() && tailWords != "." && tailWords != "г." && tailWords != "г") {
        return std::nullopt;
    }
    const bool longFirst = shape.digits[0] == 4;
    const bool longLast = shape.digits[2] == 4;
    if (shape.digits[1] == 4 || (longFirst && longLast)) {
        return std::nullopt;
    }
    if (longFirst) {
        shape.orders = {DateOrder::YearMonthDay};
    } else if (longLast) {
        shape.orders = {DateOrder::DayMonthYear, DateOrder::MonthDayYear};
    } else {
        shape.orders = {DateOrder::DayMonthYear, DateOrder::YearMonthDay, DateOrder::MonthDayYear};
    }
    shape.key = pieces->parts[1] + "#" + pieces->parts[2] + "#" + tail + "#" +
                (longFirst  ? "Y"
                 : longLast ? "y"
                            : "-");
    return shape;
}

std::optional<CalendarDate> dateIn(const DateShape& shape, DateOrder order) {
    const auto& n = shape.numbers;
    const auto& d = shape.digits;
    switch (order) {
        case DateOrder::DayMonthYear:
            return validDate(n[2], n[1], n[0], d[2]);
        case DateOrder::MonthDayYear:
            return validDate(n[2], n[0], n[1], d[2]);
        case DateOrder::YearMonthDay:
            return validDate(n[0], n[1], n[2], d[0]);
    }
    return std::nullopt;
}

// How well an order reads the dates written alike; more is better, compared in turn.
using OrderScore = std::tuple<std::size_t, std::size_t, long long, int>;

OrderScore scoreOf(DateOrder order, const std::vector<std::size_t>& members,
                   const std::vector<const DateShape*>& shapes,
                   const std::vector<DateQuery>& queries) {
    std::size_t valid = 0;
    std::size_t inTurn = 0;
    std::size_t twelveHour = 0;
    std::set<int> years;
    std::optional<CalendarDate> previous;
    int previousFile = -1;
    const DateShape* lastShape = nullptr;  // the dates of one day follow each other
    std::optional<CalendarDate> date;
    for (const std::size_t index : members) {
        twelveHour += queries[index].twelveHourTime ? 1 : 0;
        const bool again = shapes[index] == lastShape;
        if (!again) {
            lastShape = shapes[index];
            date = dateIn(*lastShape, order);
        }
        if (!date) {
            continue;
        }
        ++valid;
        if (!again) {
            years.insert(date->year);
        }
        if (previous && previousFile == queries[index].file && *previous <= *date) {
            ++inTurn;
        }
        previous = date;
        previousFile = queries[index].file;
    }
    // A 12-hour clock writes the month first in the settings that have both; else the day.
    const bool monthFirst = twelveHour * 2 > members.size();
    const int preference = order == DateOrder::MonthDayYear   ? (monthFirst ? 3 : 0)
                           : order == DateOrder::DayMonthYear ? 2
                                                              : 1;
    return {valid, inTurn, -static_cast<long long>(years.size()), preference};
}

}  // namespace

namespace {

// «9:05:07», «21:05:07»: the digits-only clock's form, read without taking it apart.
std::optional<TimeReading> plainTime(std::string_view text) {
    const std::size_t hourDigits = text.size() == 7 ? 1 : text.size() == 8 ? 2 : 0;
    if (hourDigits == 0 || text[hourDigits] != ':' || text[hourDigits + 3] != ':') {
        return std::nullopt;
    }
    int numbers[3] = {0, 0, 0};
    for (std::size_t pos = 0, n = 0; pos < text.size(); ++pos) {
        if (text[pos] == ':') {
            if (++n > 2) {
                return std::nullopt;  // «12:0::45» is no time
            }
        } else if (isDigit(text[pos])) {
            numbers[n] = numbers[n] * 10 + (text[pos] - '0');
        } else {
            return std::nullopt;
        }
    }
    TimeReading reading;
    reading.kind = numbers[0] > 23 || numbers[1] > 59 || numbers[2] > 60
                       ? TimeReading::Kind::Impossible
                       : TimeReading::Kind::Read;
    reading.seconds = numbers[0] * 3600 + numbers[1] * 60 + numbers[2];
    return reading;
}

}  // namespace

TimeReading readTimeText(std::string_view text) {
    if (const auto plain = plainTime(text)) {
        return *plain;
    }
    TimeReading reading;
    const auto pieces = splitAtNumbers(text, timeCharacter);
    if (!pieces || pieces->numbers.size() != 3 || text.size() > 48) {
        return reading;
    }
    for (const std::size_t digits : pieces->digits) {
        if (digits > 2) {
            return reading;
        }
    }
    for (std::size_t i = 1; i <= 2; ++i) {
        if (normalWords(pieces->parts[i]).empty()) {
            return reading;  // the numbers stand apart only by spaces
        }
    }
    const std::string& before = pieces->parts[0];
    const std::string& after = pieces->parts[3];
    std::optional<int> shift = dayHalfShift(after);
    if (!shift) {
        shift = dayHalfShift(before);
    }
    int hour = pieces->numbers[0];
    const int minute = pieces->numbers[1];
    const int second = pieces->numbers[2];
    reading.kind = TimeReading::Kind::Impossible;
    reading.twelveHour = shift.has_value();
    if (shift) {
        if (hour > 12) {
            return reading;
        }
        hour = hour % 12 + *shift;
    }
    if (hour > 23 || minute > 59 || second > 60) {
        return reading;
    }
    reading.kind = TimeReading::Kind::Read;
    reading.seconds = hour * 3600 + minute * 60 + second;
    return reading;
}

namespace {

// The shapes of the queries' texts, each text taken apart once (a journal holds a few hundred
// days), and of each shape that can be read, the queries alike: those whose dates are read in
// one order.
struct Shapes {
    std::vector<DateShape> shapes;
    std::vector<const DateShape*> of;  // of each query
    std::map<std::string, std::vector<std::size_t>> alike;
};

Shapes shapesOf(const std::vector<DateQuery>& queries) {
    Shapes result;
    std::unordered_map<std::string_view, std::size_t> shapeOfText;
    std::vector<std::size_t> shapeAt(queries.size());
    // Of each shape, the members alike, looked up once; a record's date mostly is the one
    // before it, which needs no look-up at all.
    std::vector<std::vector<std::size_t>*> alikeOfShape;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        if (i > 0 && queries[i].text == queries[i - 1].text) {
            shapeAt[i] = shapeAt[i - 1];
        } else if (const auto known = shapeOfText.find(queries[i].text);
                   known != shapeOfText.end()) {
            shapeAt[i] = known->second;
        } else {
            shapeAt[i] = result.shapes.size();
            shapeOfText.emplace(queries[i].text, result.shapes.size());
            auto shape = dateShape(queries[i].text);
            result.shapes.push_back(shape ? std::move(*shape) : DateShape{});
            const DateShape& added = result.shapes.back();
            alikeOfShape.push_back(added.orders.empty() ? nullptr : &result.alike[added.key]);
        }
        if (alikeOfShape[shapeAt[i]] != nullptr) {
            alikeOfShape[shapeAt[i]]->push_back(i);
        }
    }
    result.of.resize(queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {
        result.of[i] = &result.shapes[shapeAt[i]];
    }
    return result;
}

// The order of day, month and year that reads the members alike best.
DateOrder bestOrder(const std::vector<std::size_t>& members,
                    const std::vector<const DateShape*>& shapeOf,
                    const std::vector<DateQuery>& queries) {
    const std::vector<DateOrder>& orders = shapeOf[members.front()]->orders;
    DateOrder best = orders.front();
    OrderScore bestScore = scoreOf(best, members, shapeOf, queries);
    for (std::size_t o = 1; o < orders.size(); ++o) {
        const OrderScore score = scoreOf(orders[o], members, shapeOf, queries);
        if (score > bestScore) {
            best = orders[o];
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

std::vector<DateReading> readDateTexts(const std::vector<DateQuery>& queries) {
    std::vector<DateReading> readings(queries.size());
    const Shapes shapes = shapesOf(queries);
    for (const auto& [key, members] : shapes.alike) {
        const DateOrder order = bestOrder(members, shapes.of, queries);
        const DateShape* lastShape = nullptr;
        std::optional<CalendarDate> date;
        for (const std::size_t index : members) {
            if (shapes.of[index] != lastShape) {
                lastShape = shapes.of[index];
                date = dateIn(*lastShape, order);
            }
            if (date) {
                readings[index] = {DateReading::Kind::Read, *date};
            } else {
                readings[index].kind = DateReading::Kind::Impossible;
            }
        }
    }
    return readings;
}

}  // namespace quiz
