/*
 * Turns date and time texts of several layouts into checked numbers, and a CalendarDate back into
 * text or a day count. Both parsers cut the text with numbersBetween and then check the ranges,
 * dates through validDate, and give nullopt for text that fits no layout.
 */
#include "quiz/calendar_date.h"

#include <array>
#include <charconv>
#include <chrono>
#include <vector>

namespace quiz {
namespace {

// The numbers of text split at sep; none when a part is empty, not digits or too long.
std::optional<std::vector<int>> numbersBetween(std::string_view text, char sep) {
    std::vector<int> numbers;
    while (true) {
        const std::size_t end = text.find(sep);
        const std::string_view part = text.substr(0, end);
        int value = 0;
        const auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars accepts a minus sign, so signs are refused by hand; stopping short of the end
        // means a stray character. The empty test stands first so that part[0] exists when it is
        // read.
        if (part.empty() || part.size() > 4 || error != std::errc() ||
            stop != part.data() + part.size() || part[0] == '-' || part[0] == '+') {
            return std::nullopt;
        }
        numbers.push_back(value);
        if (end == std::string_view::npos) {
            return numbers;
        }
        text.remove_prefix(end + 1);
    }
}

std::optional<CalendarDate> validDate(int year, int month, int day, std::size_t yearDigits) {
    // The digit count is passed apart because 26 and 0026 read as the same number: two digits mean
    // 2026, four mean the year 26.
    if (yearDigits == 2) {
        year += 2000;
    } else if (yearDigits != 4) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // chrono keeps month and day in small types where a large number may come out as another, so
    // the plain ints are checked too. ok() catches days the month lacks, such as 31.04 or
    // 29.02.2025.
    if (month < 1 || month > 12 || day < 1 || day > 31 || !date.ok()) {
        return std::nullopt;
    }
    return CalendarDate{year, month, day};
}

std::size_t lastPartSize(std::string_view text, char sep) {
    return text.size() - text.rfind(sep) - 1;
}

}  // namespace

std::optional<CalendarDate> parseDateText(std::string_view text) {
    for (const char sep : {'.', '/', '-'}) {
        const auto numbers = numbersBetween(text, sep);
        if (!numbers || numbers->size() != 3) {
            continue;
        }
        const auto& n = *numbers;
        if (sep == '.') {
            return validDate(n[2], n[1], n[0], lastPartSize(text, sep));
        }
        if (sep == '/') {
            return validDate(n[2], n[0], n[1], lastPartSize(text, sep));
        }
        // Only a dash after four characters marks a year in front: 2026-12-20 is read, 20-12-2026
        // ends in nullopt.
        if (text.find('-') == 4) {
            return validDate(n[0], n[1], n[2], 4);
        }
    }
    return std::nullopt;
}

std::optional<int> parseTimeText(std::string_view text) {
    int shift = -1;  // -1: a 24-hour clock; 0 or 12: the morning or afternoon of a 12-hour one
    for (const auto& [suffix, hours] : std::array<std::pair<std::string_view, int>, 4>{
             {{" AM", 0}, {" PM", 12}, {" am", 0}, {" pm", 12}}}) {
        if (text.ends_with(suffix)) {
            text.remove_suffix(suffix.size());
            shift = hours;
        }
    }
    const auto numbers = numbersBetween(text, ':');
    if (!numbers || numbers->size() != 3) {
        return std::nullopt;
    }
    int hour = (*numbers)[0];
    const int minute = (*numbers)[1];
    const int second = (*numbers)[2];
    if (shift >= 0) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // 12 becomes 0 before the shift: 12:05:00 AM gives 300 seconds, 12:05:00 PM gives 43500.
        hour = hour % 12 + shift;
    }
    // Second 60, a leap second, is let through, so 23:59:60 gives 86400.
    if (hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    return hour * 3600 + minute * 60 + second;
}

std::string twoDigits(int value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 2) {
        digits.insert(digits.begin(), '0');
    }
    return digits;
}

std::string russianDateText(const CalendarDate& date) {
    return twoDigits(date.day) + "." + twoDigits(date.month) + "." + std::to_string(date.year);
}

// Needs a real date, as validDate gives. 1 January 1970 is 0 and earlier days are negative, so
// subtracting two results counts the days between.
long long daysSinceEpoch(const CalendarDate& date) {
    const std::chrono::sys_days days{std::chrono::year(date.year) /
                                     std::chrono::month(static_cast<unsigned>(date.month)) /
                                     std::chrono::day(static_cast<unsigned>(date.day))};
    return days.time_since_epoch().count();
}

}  // namespace quiz
