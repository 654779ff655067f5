// The classes side by side in the results window: one line per class, week by week or month
// by month, of the average grade or of the share right.
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "qt_bridge/qt_path.h"
#include "quiz/journal/journal.h"
#include "quiz/text/text_codec.h"
#include "results/results_window.h"

namespace fs = std::filesystem;
using testolet::results::ResultsWindow;

namespace {

std::string test(const std::string& name, int right, int grade, const std::string& date) {
    return "\"" + name + " : вопросов - 10(верно -" + std::to_string(right) + ") - оценка " +
           std::to_string(grade) + "  (" + date + "  9:05:07)\"\r\n";
}

qreal noon(int year, int month, int day) {
    return static_cast<qreal>(QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch());
}

}  // namespace

class ClassPeriodsViewTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    // Each line's name and its points.
    static QList<QPair<QString, QList<QPointF>>> lines(ResultsWindow& window) {
        auto* view = window.findChild<QChartView*>(QStringLiteral("classesOverTimeChart"));
        QList<QPair<QString, QList<QPointF>>> shown;
        for (QAbstractSeries* series : view->chart()->series()) {
            auto* line = qobject_cast<QLineSeries*>(series);
            shown.append({line->name(), line->points()});
        }
        return shown;
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // 30.11.2026 and 07.12.2026 are Mondays.
        std::ofstream(testolet::fsPath(dir_.path()) / quiz::kJournalFileName, std::ios::binary)
            << quiz::encodeWindows1251(test("Иванов Пётр 11А", 8, 4, "30.11.2026") +
                                       test("Петрова Анна 11А", 6, 3, "02.12.2026") +
                                       test("Иванов Пётр 11А", 10, 5, "07.12.2026") +
                                       test("Сидоров Ян 10В", 9, 5, "29.11.2026") +
                                       test("Сидоров Ян 10В", 4, 2, "01.12.2026"))
                   .bytes;
    }

    void theClassesAreSideBySideByWeekAndByMonth() {
        ResultsWindow window;
        window.openFolder(testolet::fsPath(dir_.path()));
        auto* period = window.findChild<QComboBox*>(QStringLiteral("classPeriodCombo"));
        auto* measure = window.findChild<QComboBox*>(QStringLiteral("classMeasureCombo"));
        QVERIFY(period != nullptr && measure != nullptr);

        using Lines = QList<QPair<QString, QList<QPointF>>>;
        const QString tenV = QStringLiteral("Класс 10В");
        const QString elevenA = QStringLiteral("Класс 11А");
        // 11А: 4 and 3 in the week of 30.11, then a 5; 10В: a 5, then a 2 a week later.
        QCOMPARE(lines(window),
                 (Lines{{tenV, {{noon(2026, 11, 23), 5.0}, {noon(2026, 11, 30), 2.0}}},
                        {elevenA, {{noon(2026, 11, 30), 3.5}, {noon(2026, 12, 7), 5.0}}}}));

        period->setCurrentIndex(1);  // by month: 11А's 4 in November, its 3 and 5 in December
        QCOMPARE(lines(window),
                 (Lines{{tenV, {{noon(2026, 11, 1), 5.0}, {noon(2026, 12, 1), 2.0}}},
                        {elevenA, {{noon(2026, 11, 1), 4.0}, {noon(2026, 12, 1), 4.0}}}}));

        measure->setCurrentIndex(1);  // share right, in percent: 11А's 16 of 20 in December
        QCOMPARE(lines(window),
                 (Lines{{tenV, {{noon(2026, 11, 1), 90.0}, {noon(2026, 12, 1), 40.0}}},
                        {elevenA, {{noon(2026, 11, 1), 80.0}, {noon(2026, 12, 1), 80.0}}}}));

        period->setCurrentIndex(0);  // back by week: 11А's 14 of 20 in the week of 30.11
        QCOMPARE(lines(window)[1].second,
                 (QList<QPointF>{{noon(2026, 11, 30), 70.0}, {noon(2026, 12, 7), 100.0}}));
    }
};

QTEST_MAIN(ClassPeriodsViewTest)
#include "class_periods_view_test.moc"
