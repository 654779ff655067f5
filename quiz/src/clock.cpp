/*
 * Gives the time of day as a float and the date and time as text in the user's locale. systemClock
 * hands out one shared SystemClock, which keeps the last second it converted, so calls within that
 * second skip the conversion to local time.
 */
#include "quiz/clock.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "quiz/text_codec.h"

namespace quiz {
namespace {

std::locale userLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();  // the user's locale is not installed
    }
}

std::tm localTime(std::time_t time) {
    // localtime returns a pointer to shared storage that a later call may overwrite, so the value
    // is copied; on null a zeroed time stands in.
    const std::tm* local = std::localtime(&time);
    return local ? *local : std::tm{};
}

class SystemClock final : public Clock {
  public:
    float secondsSinceMidnight() override {
        const auto now = std::chrono::system_clock::now();
        const std::time_t whole = std::chrono::system_clock::to_time_t(now);
        // The shuffle asks hundreds of times in a row; the local time changes once a second.
        if (whole != cachedSecond_) {
            const std::tm local = localTime(whole);
            cachedSecond_ = whole;
            cachedSecondOfDay_ = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        }
        const std::chrono::duration<double> fraction =
            now - std::chrono::system_clock::from_time_t(whole);
        // At 09:30:15.25 this is 34215 + 0.25. A float of that size holds steps of 1/256 second.
        return static_cast<float>(cachedSecondOfDay_ + fraction.count());
    }
    std::string dateText() override { return format("%x"); }
    std::string timeText() override { return format("%X"); }

  private:
    std::time_t cachedSecond_ = -1;
    int cachedSecondOfDay_ = 0;

    static std::string format(const char* pattern) {
        const std::time_t whole = std::time(nullptr);
        const std::tm local = localTime(whole);
        std::string text = formatIn(userLocale(), local, pattern);
        // A locale whose texts are not UTF-8 would corrupt the journal line.
        return isValidUtf8(text) ? text : formatIn(std::locale::classic(), local, pattern);
    }
    static std::string formatIn(const std::locale& locale, const std::tm& time,
                                const char* pattern) {
        std::ostringstream out;
        out.imbue(locale);
        // put_time takes its names and layout from the stream's locale, so the global locale stays
        // unchanged.
        out << std::put_time(&time, pattern);
        return out.str();
    }
};

}  // namespace

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace quiz
