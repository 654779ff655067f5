#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// The date of a record line as the trainer wrote it in the pupil's regional format:
// 19.12.2024 (also 19.12.24 and 9.1.2024), 2024-12-19, or 12/19/2024 and 12/19/24 (the
// month first, as the C and US formats write it). None for anything else or an impossible day.
std::optional<CalendarDate> parseDateText(std::string_view text);
// 9:05:07, 09:05:07, 9:05:07 PM: seconds since midnight; none for anything else.
std::optional<int> parseTimeText(std::string_view text);
// ДД.ММ.ГГГГ
std::string russianDateText(const CalendarDate& date);
// A day, month, hour, minute or second in two digits: 5 → "05".
std::string twoDigits(int value);
// Days since 1 January 1970, for charts over time.
long long daysSinceEpoch(const CalendarDate& date);

}  // namespace quiz
