/*
 * Draws the average grade by day and the share of each grade, and hands the comparison of classes
 * to a chart of its own. The records are first summed up into Figures, from which both charts are
 * drawn; a selected pupil's own marks and bars are read from the records again. Figures for the
 * whole table are kept under the caller's number, so showing them again costs no pass over the
 * records. A new QChart is built at each showing and takes the place of the old one in its view.
 */
#include "grade_charts.h"

#include "class_periods_chart.h"
#include "qt_bridge/qt_text.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

namespace testolet::results {
namespace {

// Noon puts a day's average in the middle of the day, with the pupil's own tests before and after
// it by their time.
QDateTime noonOf(const quiz::CalendarDate& date) {
    return QDateTime(QDate(date.year, date.month, date.day), QTime(12, 0));
}

// Legends, titles and labels of a chart take rich text: a pupil's name is escaped to be shown
// as typed, never run as markup.
QString plainName(const std::string& name) {
    return qtText(name).toHtmlEscaped();
}

QChartView* emptyChartView(const QString& objectName, QWidget* parent) {
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 240);
    return view;
}

// The tests of every pupil shown, or of one. Many are taken in the order of the records: a
// year of a million results is read once from end to end, not pupil by pupil across it; a few
// are taken pupil by pupil, without a look at every record.
template <typename Each>
void forTests(const std::vector<quiz::TestRecord>& records,
              const std::vector<quiz::PupilSummary>& pupils, Each each) {
    std::size_t total = 0;
    for (const quiz::PupilSummary& pupil : pupils) {
        total += pupil.tests.size();
    }
    // With 1,000,000 records the bound is 125,000 tests: a class with 500 goes pupil by pupil, the
    // whole table goes the other way. The two ways visit the tests in different orders, so what
    // each does must not depend on the order.
    if (total < std::max<std::size_t>(4096, records.size() / 8)) {
        for (const quiz::PupilSummary& pupil : pupils) {
            for (const std::size_t index : pupil.tests) {
                each(index);
            }
        }
        return;
    }
    // One bit a record marks the tests wanted. A test listed under two pupils would be visited
    // once here but twice above, so the two ways agree as long as it belongs to one pupil.
    std::vector<bool> taken(records.size());
    for (const quiz::PupilSummary& pupil : pupils) {
        for (const std::size_t index : pupil.tests) {
            taken[index] = true;
        }
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (taken[index]) {
            each(index);
        }
    }
}

std::array<int, 4> gradeCounts(const std::vector<quiz::TestRecord>& records,
                               const std::vector<quiz::PupilSummary>& pupils) {
    std::array<int, 4> counts{};
    forTests(records, pupils, [&](std::size_t index) {
        const auto grade = records[index].pieces.grade;
        // Grade 2 goes to place 0 and grade 5 to place 3. A missing grade or one outside 2 to 5 is
        // left out, which also keeps the index within the array.
        if (grade && *grade >= 2 && *grade <= 5) {
            ++counts[static_cast<std::size_t>(*grade - 2)];
        }
    });
    return counts;
}

}  // namespace

// The map keeps the days in order of date, which the line of averages and the ends of the date
// axis rely on.
struct GradeCharts::Figures {
    std::map<quiz::CalendarDate, std::pair<int, int>> byDay;  // grade sum and count
    std::array<int, 4> counts{};                              // of each grade, 2 to 5
};

namespace {

GradeCharts::Figures figuresOf(const std::vector<quiz::TestRecord>& records,
                               const std::vector<quiz::PupilSummary>& pupils) {
    GradeCharts::Figures figures;
    // A pupil's tests come by date: most follow one of the same day, found without a search.
    auto day = figures.byDay.end();
    forTests(records, pupils, [&](std::size_t index) {
        const quiz::TestRecord& record = records[index];
        if (record.date && record.pieces.grade) {
            // day remembers the entry used last, and adding to a map leaves its iterators valid.
            // At the start it is end(), so the first test looks its day up; try_emplace starts a
            // new day at sum 0 and count 0 and leaves a known day as it is.
            if (day == figures.byDay.end() || day->first != *record.date) {
                day = figures.byDay.try_emplace(*record.date).first;
            }
            day->second.first += *record.pieces.grade;
            ++day->second.second;
        }
    });
    // Counted apart from the days, since a test with a grade but no date belongs in the shares
    // though it has no place on the time axis.
    figures.counts = gradeCounts(records, pupils);
    return figures;
}

QChart* overTimeChart(const std::vector<quiz::TestRecord>& records,
                      const GradeCharts::Figures& figures, const quiz::PupilSummary* selected) {
    const auto& byDay = figures.byDay;
    auto* chart = new QChart;
    chart->setTitle(
        selected != nullptr && !selected->className.empty()
            ? QStringLiteral("Оценки класса %1 по дням").arg(qtText(selected->className))
            : QStringLiteral("Оценки класса по дням"));
    auto* average = new QLineSeries;
    average->setName(QStringLiteral("Средняя оценка за день"));
    average->setPointsVisible(true);
    QList<QPointF> points;  // taken by the line at once, not point by point
    points.reserve(static_cast<qsizetype>(byDay.size()));
    // Grades 4 and 5 on one day are kept as sum 9 and count 2 and give 4.5. The count is never 0,
    // because a day is entered only together with a grade. The x value is in milliseconds, as the
    // date axis expects.
    for (const auto& [date, sumAndCount] : byDay) {
        points.append({static_cast<qreal>(noonOf(date).toMSecsSinceEpoch()),
                       static_cast<double>(sumAndCount.first) / sumAndCount.second});
    }
    average->replace(points);
    chart->addSeries(average);
    if (selected != nullptr) {
        auto* own = new QScatterSeries;
        own->setName(QStringLiteral("Оценки: ") + plainName(selected->name));
        own->setMarkerSize(9);
        for (const std::size_t index : selected->tests) {
            const quiz::TestRecord& record = records[index];
            if (record.date && record.pieces.grade) {
                // seconds counts from midnight while the point starts at noon, so twelve hours are
                // taken off: 9:30 is 34200, less 43200 is -9000, which moves noon back to 9:30. A
                // test without a time stays at noon.
                const QDateTime when =
                    noonOf(*record.date).addSecs(record.seconds ? *record.seconds - 12 * 3600 : 0);
                own->append(static_cast<qreal>(when.toMSecsSinceEpoch()), *record.pieces.grade);
            }
        }
        chart->addSeries(own);
    }
    auto* days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("dd.MM.yyyy"));
    days->setTitleText(QStringLiteral("Дата"));
    // A day is added at both ends, so points don't sit on the border and a single day still gets
    // an axis of some width. With no days there is no first or last entry to read, and the axis
    // keeps its default range.
    if (!byDay.empty()) {
        days->setRange(noonOf(byDay.begin()->first).addDays(-1),
                       noonOf(byDay.rbegin()->first).addDays(1));
    }
    auto* grades = new QValueAxis;
    // Half a grade of room is left below 2 and above 5. Ticks counted from 2 in steps of 1 then
    // fall on the whole grades and not on 1.5 or 2.5.
    grades->setRange(1.5, 5.5);
    grades->setTickType(QValueAxis::TicksDynamic);
    grades->setTickAnchor(2);
    grades->setTickInterval(1);
    grades->setLabelFormat(QStringLiteral("%.0f"));
    grades->setTitleText(QStringLiteral("Оценка"));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(grades, Qt::AlignLeft);
    // Attaching works once both the series and the axes are in the chart, so this comes after all
    // of them are added.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(days);
        series->attachAxis(grades);
    }
    return chart;
}

// Each grade's share of the tests, in percent: a pupil's few tests are seen beside the
// class's many.
QBarSet* barSet(const QString& name, const std::array<int, 4>& counts) {
    auto* set = new QBarSet(name);
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    // Rounded to a tenth: 1 of 3 is 333.3, rounded to 333, shown as 33.3. Three such bars add up
    // to 99.9, not 100. With no grades at all the bars are 0, which avoids dividing by zero.
    for (const int count : counts) {
        *set << (total > 0 ? std::round(1000.0 * count / total) / 10 : 0.0);
    }
    return set;
}

QString classLabel(const quiz::PupilSummary* selected) {
    return selected != nullptr && !selected->className.empty()
               ? QStringLiteral("Класс ") + qtText(selected->className)
               : QStringLiteral("Весь класс");
}

QChart* distributionChart(const std::vector<quiz::TestRecord>& records,
                          const GradeCharts::Figures& figures, const quiz::PupilSummary* selected) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Доля тестов с каждой оценкой"));
    auto* series = new QBarSeries;
    series->append(barSet(classLabel(selected), figures.counts));
    if (selected != nullptr) {
        // The braces make a list of one pupil, so the same counting serves for the pupil and for
        // the class.
        series->append(barSet(plainName(selected->name), gradeCounts(records, {*selected})));
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value %"));
    chart->addSeries(series);
    auto* grades = new QBarCategoryAxis;
    // Names are matched to bars by position, so they must keep the order of the counts, 2 to 5.
    grades->append(
        {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    grades->setTitleText(QStringLiteral("Оценка"));
    auto* tests = new QValueAxis;
    tests->setRange(0, 100);
    tests->setLabelFormat(QStringLiteral("%.0f"));
    tests->setTitleText(QStringLiteral("Доля тестов, %"));
    chart->addAxis(grades, Qt::AlignBottom);
    chart->addAxis(tests, Qt::AlignLeft);
    series->attachAxis(grades);
    series->attachAxis(tests);
    return chart;
}

// The view owns the chart it shows, but setChart gives the previous one back to the caller, who
// has to delete it. It is deleted after the swap, so the view never holds a chart that is gone.
void replaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    chart->legend()->setAlignment(Qt::AlignBottom);
    view->setChart(chart);
    delete old;
}

}  // namespace

GradeCharts::GradeCharts(QWidget* parent)
    : QWidget(parent),
      overTime_(emptyChartView(QStringLiteral("gradesOverTimeChart"), this)),
      distribution_(emptyChartView(QStringLiteral("gradeDistributionChart"), this)),
      classes_(new ClassPeriodsChart(this)) {
    auto* charts = new QHBoxLayout;
    charts->addWidget(overTime_, 3);
    charts->addWidget(distribution_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(charts, 1);
    layout->addWidget(classes_, 1);
}

// Defined here because the unique_ptr needs the whole of Figures to delete it, and the header only
// declares that type.
GradeCharts::~GradeCharts() = default;

void GradeCharts::showClasses(const std::vector<quiz::TestRecord>& records,
                              const std::vector<quiz::PupilSummary>& pupils,
                              std::uint64_t everyone) {
    classes_->showClasses(records, pupils, everyone);
}

void GradeCharts::showTests(const std::vector<quiz::TestRecord>& records,
                            const std::vector<quiz::PupilSummary>& pupils,
                            const quiz::PupilSummary* selected, std::uint64_t everyone) {
    // Stays empty when the kept figures will do. Called with 7, then 0, then 7 again, the first
    // call works out and keeps the figures, the second works out its own and leaves the kept ones
    // alone, and the third reads the kept ones. The caller must therefore pass a new number
    // whenever the records or pupils behind it change.
    std::optional<Figures> figures;
    if (everyone == 0 || everyone != everyoneOf_) {
        figures = figuresOf(records, pupils);
    }
    if (everyone != 0 && everyone != everyoneOf_) {
        everyone_ = std::make_unique<Figures>(std::move(*figures));
        everyoneOf_ = everyone;
    }
    // After the move above, the figures are read from everyone_ and no longer from the local ones.
    // A number other than 0 always finds everyone_ filled by this point.
    const Figures& shown = everyone != 0 ? *everyone_ : *figures;
    replaceChart(overTime_, overTimeChart(records, shown, selected));
    replaceChart(distribution_, distributionChart(records, shown, selected));
}

QChartView* GradeCharts::classes() const {
    return classes_->view();
}

}  // namespace testolet::results
