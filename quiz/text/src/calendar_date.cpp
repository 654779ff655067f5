/*
 * Parses single date and time texts through the readers in record_moment and turns dates back into
 * text or a day number. With no neighbouring dates to compare, validity decides first: 04.13.2024
 * has no month 13, so it reads as 13 April.
 */
#include "quiz/text/calendar_date.h"

#include <chrono>

#include "quiz/text/record_moment.h"

namespace quiz {

std::optional<CalendarDate> parseDateText(std::string_view text) {
    const DateReading reading = readDateTexts({DateQuery{text}}).front();
    return reading.kind == DateReading::Kind::Read ? std::optional(reading.date) : std::nullopt;
}

std::optional<int> parseTimeText(std::string_view text) {
    const TimeReading reading = readTimeText(text);
    return reading.kind == TimeReading::Kind::Read ? std::optional(reading.seconds) : std::nullopt;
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

// The date must exist in the calendar. 1970-01-01 gives 0, 1970-01-02 gives 1, and earlier dates
// are negative.
long long daysSinceEpoch(const CalendarDate& date) {
    const std::chrono::sys_days days{std::chrono::year(date.year) /
                                     std::chrono::month(static_cast<unsigned>(date.month)) /
                                     std::chrono::day(static_cast<unsigned>(date.day))};
    return days.time_since_epoch().count();
}

}  // namespace quiz
