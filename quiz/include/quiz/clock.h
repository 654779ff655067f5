#pragma once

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

// The real clock; lives for the whole process.
Clock& systemClock();

}  // namespace quiz
