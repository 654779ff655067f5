// The date and time of a record line in the user's regional setting as Qt reads it, for a table
// of settings: what the clock gives and the line the journal then holds.
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "question_folder.h"
#include "quiz/journal/journal.h"
#include "quiz/text/text_codec.h"
#include "window/locale_clock.h"

using testolet::LocaleClock;

class LocaleClockTest : public QObject {
    Q_OBJECT

  private slots:
    void textsOfTheSetting_data();
    void textsOfTheSetting();
    void theWindowsClockReadsTheSystemSetting();
};

void LocaleClockTest::textsOfTheSetting_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("timeText");
    const QTime morning(9, 5, 7);
    const QTime evening(21, 5, 7);
    // Russian: the forms of the trainer's journals, hours without a leading zero.
    QTest::newRow("ru_RU") << "ru_RU" << morning << "20.12.2026"
                           << "9:05:07";
    QTest::newRow("ru_RU evening") << "ru_RU" << evening << "20.12.2026"
                                   << "21:05:07";
    // No setting at all: the Russian forms, as the whole trainer is Russian.
    QTest::newRow("C") << "C" << morning << "20.12.2026"
                       << "9:05:07";
    QTest::newRow("en_US") << "en_US" << morning << "12/20/26"
                           << "9:05:07 AM";
    QTest::newRow("en_US evening") << "en_US" << evening << "12/20/26"
                                   << "9:05:07 PM";
    // Greek "π.μ." and Japanese "時" cannot be written in Windows-1251: digits only.
    QTest::newRow("el_GR") << "el_GR" << morning << "20/12/26"
                           << "9:05:07";
    QTest::newRow("el_GR evening") << "el_GR" << evening << "20/12/26"
                                   << "21:05:07";
    QTest::newRow("ja_JP") << "ja_JP" << evening << "2026/12/20"
                           << "21:05:07";
    // Eastern Arabic digits cannot either.
    QTest::newRow("ar_EG") << "ar_EG" << morning << "20.12.2026"
                           << "9:05:07";
}

void LocaleClockTest::textsOfTheSetting() {
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, date);
    QFETCH(QString, timeText);
    const QDateTime moment(QDate(2026, 12, 20), time);
    LocaleClock clock(QLocale(locale), [moment] { return moment; });
    QCOMPARE(QString::fromStdString(clock.dateText()), date);
    QCOMPARE(QString::fromStdString(clock.timeText()), timeText);

    // The record line with these texts reaches the journal in Windows-1251.
    testolet::testing::QuestionFolder folder;
    const std::filesystem::path journal = folder.path() / "Результаты.txt";
    const std::string line = "Ян : вопросов - 1(верно -1) - оценка 5  (" + clock.dateText() + "  " +
                             clock.timeText() + ")";
    quiz::appendJournalEntry(journal, line);
    std::ifstream in(journal, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    QCOMPARE(QString::fromStdString(quiz::decodeWindows1251(bytes)),
             QString::fromStdString("\"" + line + "\"\r\n"));
}

// CTest runs this with LC_ALL=C: the clock the window hands its Quiz reads the system setting
// and, with none, gives the Russian forms.
void LocaleClockTest::theWindowsClockReadsTheSystemSetting() {
    if (QLocale::system().language() != QLocale::C) {
        QSKIP("run with LC_ALL=C, as CTest does, to see the unset setting");
    }
    quiz::Clock& clock = testolet::localeClock();
    const QDate today = QDate::currentDate();
    const QString date = QString::fromStdString(clock.dateText());
    if (QDate::currentDate() == today) {  // not across midnight
        QCOMPARE(date, today.toString(QStringLiteral("dd.MM.yyyy")));
    }
    const QTime time =
        QTime::fromString(QString::fromStdString(clock.timeText()), QStringLiteral("H:mm:ss"));
    QVERIFY2(time.isValid(), clock.timeText().c_str());
    const int apart = std::abs(time.secsTo(QTime::currentTime()));
    QVERIFY2(apart < 5 || apart > 86395, clock.timeText().c_str());  // midnight in between
}

QTEST_GUILESS_MAIN(LocaleClockTest)
#include "locale_clock_test.moc"
