/*
 * Writes the current date and time as text, digits only under a Russian or C locale and otherwise
 * from the locale's own format. dateText and timeText each read now_ once, so that both forms
 * describe the same moment, while secondsSinceMidnight asks the system clock and ignores now_.
 */
#include "window/locale_clock.h"

#include <utility>

#include "qt_bridge/qt_text.h"

namespace testolet {
namespace {

std::tm asTm(const QDateTime& moment) {
    // tm counts months from 0 and years from 1900, so March 2024 gives 2 and 124; the weekday and
    // the day of the year stay 0.
    std::tm time{};
    time.tm_mday = moment.date().day();
    time.tm_mon = moment.date().month() - 1;
    time.tm_year = moment.date().year() - 1900;
    time.tm_hour = moment.time().hour();
    time.tm_min = moment.time().minute();
    time.tm_sec = moment.time().second();
    return time;
}

// The long time format without its time zone ("t", outside quoted text), which the record
// line has never carried.
QString withoutTimeZone(const QString& format) {
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        }
        if (quoted || c != u't') {
            kept += c;
        }
    }
    // "HH:mm:ss (t)" has become "HH:mm:ss ()" by now; the empty brackets and then the space before
    // them go.
    return kept.replace(QStringLiteral("()"), QString()).simplified();
}

}  // namespace

LocaleClock::LocaleClock(QLocale locale, std::function<QDateTime()> now)
    : locale_(std::move(locale)), now_(std::move(now)) {}

float LocaleClock::secondsSinceMidnight() {
    return quiz::systemClock().secondsSinceMidnight();
}

bool LocaleClock::russianForms() const {
    return locale_.language() == QLocale::Russian || locale_.language() == QLocale::C;
}

std::string LocaleClock::dateText() {
    const QDateTime now = now_();
    const std::string digits = quiz::digitsOnlyDate(asTm(now));
    if (russianForms()) {
        return digits;
    }
    return quiz::writableOr(utf8Text(locale_.toString(now.date(), QLocale::ShortFormat)), digits);
}

std::string LocaleClock::timeText() {
    const QDateTime now = now_();
    const std::string digits = quiz::digitsOnlyTime(asTm(now));
    if (russianForms()) {
        return digits;
    }
    const QString format = withoutTimeZone(locale_.timeFormat(QLocale::LongFormat));
    return quiz::writableOr(utf8Text(locale_.toString(now.time(), format)), digits);
}

quiz::Clock& localeClock() {
    static LocaleClock clock;
    return clock;
}

}  // namespace testolet
