#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/text/calendar_date.h"

namespace quiz {

// The time of a record line as a trainer's clock writes it in any regional setting: three
// numbers (hours, minutes, seconds) with the setting's separators and words around them
// ("9:05:07", "21.05.07", "kl. 21:05:07", "9:05:07 PM", "PM 9:05:07", "9:05:07 P. M."), a
// 12-hour clock known by its morning or evening word.
struct TimeReading {
    enum class Kind { Read, Unreadable, Impossible };
    Kind kind = Kind::Unreadable;
    int seconds = 0;          // since midnight, when read
    bool twelveHour = false;  // a morning or evening word stood beside the numbers
};
TimeReading readTimeText(std::string_view text);

// The date of a record line in any regional setting: a day, a month and a year (four digits or
// two) in one of the orders day-month-year, month-day-year or year-month-day, with dots,
// slashes, hyphens or spaces between them ("20.12.2026", "12/20/26", "2026-12-20",
// "20. 12. 2026.", "20.12.26 г."). The order is not in the text: it is learnt from all the
// dates written alike (the same separators and the same place of a four-digit year): the
// order under which each of them is a real day, then under which they follow each other in
// time, then the one of a 12-hour clock beside them (month first), then day first.
struct DateQuery {
    std::string_view text;
    bool twelveHourTime = false;  // the time beside it was read on a 12-hour clock
    int file = 0;                 // dates follow each other in time only within one file
};
struct DateReading {
    enum class Kind { Read, Unreadable, Impossible };
    Kind kind = Kind::Unreadable;
    CalendarDate date;  // when read
};
std::vector<DateReading> readDateTexts(const std::vector<DateQuery>& queries);

}  // namespace quiz
