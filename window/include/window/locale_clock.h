#pragma once

#include <QDateTime>
#include <QLocale>
#include <functional>
#include <string>

#include "quiz/session/clock.h"

namespace testolet {

// The trainer's clock: the date and time of a record line in the user's regional format as Qt
// reads it (short date, long time without its time zone). Russian and an unset setting give
// the Russian forms "20.12.2026" and "9:05:07"; a text the journal cannot hold gives digits.
class LocaleClock final : public quiz::Clock {
  public:
    explicit LocaleClock(QLocale locale = QLocale::system(),
                         std::function<QDateTime()> now = &QDateTime::currentDateTime);

    float secondsSinceMidnight() override;
    std::string dateText() override;
    std::string timeText() override;

  private:
    bool russianForms() const;

    QLocale locale_;
    std::function<QDateTime()> now_;
};

// The clock of the trainer's window; lives for the whole process.
quiz::Clock& localeClock();

}  // namespace testolet
