/*
 * Draws a line per class of the average grade or the share of right answers, by week or by month.
 * showClasses works out both kinds of period at once and stores them, so a change in either combo
 * box only runs redraw over the stored averages. A second copy keeps the averages of all pupils,
 * to be shown again without a new calculation. Each redraw builds a whole new chart and puts it in
 * the place of the old one.
 */
#include "class_periods_chart.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "qt_bridge/qt_text.h"

namespace testolet::results {
namespace {

// Local noon exists even on dates when a clock change skips midnight.
QDateTime noonOf(const quiz::CalendarDate& date) {
    return QDateTime(QDate(date.year, date.month, date.day), QTime(12, 0));
}

// A legend takes rich text: a class's name from the journal is escaped to be shown as typed.
QString seriesName(const std::string& className) {
    return className.empty() ? QStringLiteral("Без класса")
                             : QStringLiteral("Класс ") + qtText(className).toHtmlEscaped();
}

}  // namespace

ClassPeriodsChart::ClassPeriodsChart(QWidget* parent)
    : QWidget(parent),
      period_(new QComboBox(this)),
      measure_(new QComboBox(this)),
      view_(new QChartView(new QChart, this)) {
    period_->setObjectName(QStringLiteral("classPeriodCombo"));
    // redraw tells the choices apart by index, 0 for weeks and 0 for the grade below, so the order
    // of the items matters.
    period_->addItems({QStringLiteral("По неделям"), QStringLiteral("По месяцам")});
    measure_->setObjectName(QStringLiteral("classMeasureCombo"));
    measure_->addItems({QStringLiteral("Средняя оценка"), QStringLiteral("Доля верных, %")});
    view_->setObjectName(QStringLiteral("classesOverTimeChart"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(320, 240);
    auto* choices = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Классы рядом:"), this);
    choices->addWidget(label);
    choices->addWidget(period_);
    choices->addWidget(measure_);
    choices->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choices);
    layout->addWidget(view_);
    // Connected after the items are added: filling an empty combo box changes its current index
    // and would already call redraw.
    connect(period_, &QComboBox::currentIndexChanged, this, &ClassPeriodsChart::redraw);
    connect(measure_, &QComboBox::currentIndexChanged, this, &ClassPeriodsChart::redraw);
}

// A nonzero everyone is the number of a summing of all pupils, and 0 marks a selection, which is
// not kept. With calls 5, 0, 5 the first calculates and keeps, the second calculates for display
// only, the third copies the kept averages back. New data must therefore come with a new number,
// or the old averages are shown.
void ClassPeriodsChart::showClasses(const std::vector<quiz::TestRecord>& records,
                                    const std::vector<quiz::PupilSummary>& pupils,
                                    std::uint64_t everyone) {
    if (everyone == 0 || everyone != everyoneOf_) {
        weeks_ = quiz::classAveragesByPeriod(records, pupils, quiz::PeriodKind::Week);
        months_ = quiz::classAveragesByPeriod(records, pupils, quiz::PeriodKind::Month);
    }
    // everyoneOf_ still holds the previous number here, so this repeats the test above; it may
    // change only after both copies are made.
    if (everyone != 0 && everyone != everyoneOf_) {
        everyoneWeeks_ = weeks_;
        everyoneMonths_ = months_;
        everyoneOf_ = everyone;
    } else if (everyone != 0) {
        weeks_ = everyoneWeeks_;
        months_ = everyoneMonths_;
    }
    redraw();
}

void ClassPeriodsChart::redraw() {
    const bool byWeek = period_->currentIndex() == 0;
    const bool grades = measure_->currentIndex() == 0;
    auto* chart = new QChart;
    chart->setTitle(
        QStringLiteral("%1 классов по %2")
            .arg(grades ? QStringLiteral("Средняя оценка") : QStringLiteral("Доля верных ответов"),
                 byWeek ? QStringLiteral("неделям") : QStringLiteral("месяцам")));
    std::optional<quiz::CalendarDate> first;
    std::optional<quiz::CalendarDate> last;
    // The classes share their weeks: each week's time is worked out once, and each line takes
    // its points at once.
    std::map<quiz::CalendarDate, qreal> timeOf;
    for (const quiz::ClassPeriods& entry : byWeek ? weeks_ : months_) {
        auto* series = new QLineSeries;
        series->setName(seriesName(entry.className));
        series->setPointsVisible(true);
        QList<QPointF> points;
        for (const quiz::PeriodAverage& period : entry.periods) {
            // -1 stands for a missing grade and is dropped below. A share becomes a percentage
            // with one decimal: 0.6667 gives 667 / 10 = 66.7.
            const double value = grades ? period.averageGrade.value_or(-1)
                                        : std::round(1000.0 * period.shareRight) / 10;
            if (value < 0) {
                continue;  // a period of tests without grades has no average grade
            }
            auto time = timeOf.find(period.start);
            if (time == timeOf.end()) {
                time = timeOf
                           .emplace(period.start,
                                    static_cast<qreal>(noonOf(period.start).toMSecsSinceEpoch()))
                           .first;
            }
            points.append({time->second, value});
            // Only plotted periods widen the range, and first and last are set together, so
            // testing first alone is enough below.
            first = first ? std::min(*first, period.start) : period.start;
            last = last ? std::max(*last, period.start) : period.start;
        }
        // A class without any plotted period still gets its series, and with it a name in the
        // legend.
        series->replace(points);
        chart->addSeries(series);
    }
    auto* time = new QDateTimeAxis;
    time->setFormat(byWeek ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("MM.yyyy"));
    time->setTitleText(byWeek ? QStringLiteral("Неделя с понедельника") : QStringLiteral("Месяц"));
    if (first) {
        // In days on each side; with a single period the range would otherwise have no width.
        const int margin = byWeek ? 3 : 15;
        time->setRange(noonOf(*first).addDays(-margin), noonOf(*last).addDays(margin));
    }
    auto* values = new QValueAxis;
    if (grades) {
        // Ticks counted from 2 in steps of 1 fall on 2, 3, 4 and 5, and the half grade at either
        // end keeps points at 2 and 5 off the frame.
        values->setRange(1.5, 5.5);
        values->setTickType(QValueAxis::TicksDynamic);
        values->setTickAnchor(2);
        values->setTickInterval(1);
        values->setTitleText(QStringLiteral("Оценка"));
    } else {
        values->setRange(0, 100);
        values->setTitleText(QStringLiteral("Доля верных, %"));
    }
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    // attachAxis works only once both the series and the axis belong to the chart, hence after
    // addSeries and addAxis.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(time);
        series->attachAxis(values);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    // setChart takes ownership of the new chart and releases the old one to the caller, so it is
    // fetched first and deleted last, along with its series and axes.
    QChart* old = view_->chart();
    view_->setChart(chart);
    delete old;
}

}  // namespace testolet::results
