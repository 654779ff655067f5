// What the trainer's clock writes in every regional setting Qt knows is read back by the class
// results to the day and second it was written for: a school year of records per setting, and
// one record alone for the settings of the trainer's own table.
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <string>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/text/text_codec.h"
#include "window/locale_clock.h"

using testolet::LocaleClock;

namespace {

// Records the trainer writes in setting at moments, as the journal holds them in
// Windows-1251, read back as the results read them.
quiz::ClassJournal journalWrittenIn(const QLocale& setting, const std::vector<QDateTime>& moments) {
    std::string bytes;
    for (const QDateTime& moment : moments) {
        LocaleClock clock(setting, [moment] { return moment; });
        const std::string entry = "\"Ян : вопросов - 4(верно -3) - оценка 4  (" + clock.dateText() +
                                  "  " + clock.timeText() + ")\"\r\n";
        bytes += quiz::encodeWindows1251(entry).bytes;
    }
    quiz::ClassJournal journal;
    quiz::readJournalText(quiz::decodeText(bytes), "Результаты.txt", journal);
    return journal;
}

QString compared(const quiz::ClassJournal& journal, const std::vector<QDateTime>& moments) {
    if (journal.records.size() != moments.size()) {
        return QStringLiteral("%1 records of %2; first other line: %3 — %4")
            .arg(journal.records.size())
            .arg(moments.size())
            .arg(journal.others.empty() ? QString()
                                        : QString::fromStdString(journal.others[0].text))
            .arg(journal.others.empty() ? QString()
                                        : QString::fromStdString(journal.others[0].reason));
    }
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const quiz::TestRecord& record = journal.records[i];
        const QDate date = moments[i].date();
        const QTime time = moments[i].time();
        const quiz::CalendarDate expected{date.year(), date.month(), date.day()};
        if (record.date != expected || record.seconds != time.msecsSinceStartOfDay() / 1000) {
            return QStringLiteral("«%1  %2» is not %3")
                .arg(QString::fromStdString(record.pieces.date),
                     QString::fromStdString(record.pieces.time), moments[i].toString(Qt::ISODate));
        }
    }
    return {};
}

}  // namespace

class RecordDateRoundTripTest : public QObject {
    Q_OBJECT

  private slots:
    void aSchoolYearInEverySetting();
    void oneRecordAloneInTheTrainersSettings_data();
    void oneRecordAloneInTheTrainersSettings();
};

// Forty tests from September to June, at every hour of the day and night, in each of Qt's
// settings, the ones whose texts Windows-1251 cannot hold included (the clock writes digits).
void RecordDateRoundTripTest::aSchoolYearInEverySetting() {
    std::vector<QDateTime> moments;
    for (int n = 0; n < 40; ++n) {
        moments.emplace_back(QDate(2026, 9, 1).addDays(n * 7 + n % 5),
                             QTime((n * 5) % 24, (n * 7) % 60, (n * 11) % 60));
    }
    const QList<QLocale> settings =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    QVERIFY(settings.size() > 300);
    QStringList wrong;
    for (const QLocale& setting : settings) {
        const QString fault = compared(journalWrittenIn(setting, moments), moments);
        if (!fault.isEmpty()) {
            wrong << setting.name() + QStringLiteral(": ") + fault;
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void RecordDateRoundTripTest::oneRecordAloneInTheTrainersSettings_data() {
    QTest::addColumn<QString>("setting");
    for (const char* name : {"ru_RU", "C", "en_US", "en_GB", "el_GR", "ja_JP", "ar_EG", "de_DE",
                             "uk_UA", "bg_BG", "fr_FR", "zh_CN"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

// 5 January, whose day and month could stand either way, and the last second of a day.
void RecordDateRoundTripTest::oneRecordAloneInTheTrainersSettings() {
    QFETCH(QString, setting);
    for (const QDateTime& moment : {QDateTime(QDate(2027, 1, 5), QTime(21, 5, 7)),
                                    QDateTime(QDate(2027, 1, 5), QTime(0, 0, 0)),
                                    QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))}) {
        const std::vector<QDateTime> one{moment};
        const QString fault = compared(journalWrittenIn(QLocale(setting), one), one);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

QTEST_GUILESS_MAIN(RecordDateRoundTripTest)
#include "record_date_round_trip_test.moc"
