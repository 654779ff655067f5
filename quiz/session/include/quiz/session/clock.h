#pragma once

#include <ctime>
#include <string>

namespace quiz {

class Clock {
  public:
    virtual ~Clock() = default;
    // Local time of day, with its fraction.
    virtual float secondsSinceMidnight() = 0;
    // The user's short date and long time (hours, minutes, seconds), from the regional settings.
    virtual std::string dateText() = 0;
    virtual std::string timeText() = 0;
};

// The real clock; lives for the whole process. Its texts come from the C library's locale.
Clock& systemClock();

// The Russian short date and long time in digits only: "20.12.2026", "9:05:07". They stand in
// where the user's regional setting is unset (the C locale), since the whole trainer speaks
// Russian, and where the setting's text cannot be written to the journal.
std::string digitsOnlyDate(const std::tm& time);
std::string digitsOnlyTime(const std::tm& time);
// userText when Windows-1251 can hold it, else fallback: a record line must always be writable
// (Greek "πμ" or Japanese "時" cannot be).
std::string writableOr(const std::string& userText, const std::string& fallback);

}  // namespace quiz
