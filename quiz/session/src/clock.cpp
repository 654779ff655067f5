/*
 * Supplies the time of day as seconds, for timing and reseeding, and the date and time as text for
 * the record line. The texts follow the user's locale when it is usable and fall back to plain
 * digits otherwise. One shared clock object, made on the first call of systemClock, serves the
 * program.
 */
#include "quiz/session/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "quiz/text/text_codec.h"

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
    // localtime returns a pointer to storage it reuses, so the value is copied out at once. A
    // failed conversion gives a zeroed tm, which digitsOnlyDate prints as 00.01.1900.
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
        // Only the whole second is cached; the fraction is taken anew on each call, so half a
        // second after 23:59:59 gives 86399.5.
        const std::chrono::duration<double> fraction =
            now - std::chrono::system_clock::from_time_t(whole);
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
        // Prepared first because it is the answer in three cases: no real user locale, locale text
        // that is not UTF-8, and text that Windows-1251 cannot hold.
        std::string digits =
            pattern[1] == 'x' ? digitsOnlyDate(local) : digitsOnlyTime(local);
        const std::locale user = userLocale();
        if (user.name() == "C" || user.name() == "POSIX") {
            return digits;
        }
        // A locale whose texts are not UTF-8 would corrupt the journal line.
        const std::string text = formatIn(user, local, pattern);
        return isValidUtf8(text) ? writableOr(text, digits) : digits;
    }
    static std::string formatIn(const std::locale& locale, const std::tm& time,
                                const char* pattern) {
        std::ostringstream out;
        out.imbue(locale);
        out << std::put_time(&time, pattern);
        return out.str();
    }
};

}  // namespace

std::string digitsOnlyDate(const std::tm& time) {
    char text[32];
    // tm counts months from 0 and years from 1900: month 2 and year 124 print as 03 and 2024.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", time.tm_mday, time.tm_mon + 1,
                  time.tm_year + 1900);
    return text;
}

std::string digitsOnlyTime(const std::tm& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

std::string writableOr(const std::string& userText, const std::string& fallback) {
    // One character outside Windows-1251, such as the narrow no-break space some locales put into
    // times, rejects the whole text.
    return encodeWindows1251(userText).ok() ? userText : fallback;
}

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace quiz
