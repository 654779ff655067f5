#pragma once

#include <string>
#include <utility>

#include "quiz/session/clock.h"

namespace testolet::testing {

// A clock that stands still, the worst case for reseeding from it. It stands at
// 19.12.2024 9:05:07.25 unless a test names another moment.
class FixedClock : public quiz::Clock {
  public:
    static constexpr float kNineOFiveSeven = 9 * 3600 + 5 * 60 + 7.25f;

    explicit FixedClock(float seconds = kNineOFiveSeven, std::string date = "19.12.2024",
                        std::string time = "9:05:07")
        : seconds(seconds), date(std::move(date)), time(std::move(time)) {}

    float seconds;
    std::string date;
    std::string time;

    float secondsSinceMidnight() override { return seconds; }
    std::string dateText() override { return date; }
    std::string timeText() override { return time; }
};

}  // namespace testolet::testing
