#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "quiz/class_results/pupil_summary.h"

class QChartView;

namespace testolet::results {
class ClassPeriodsChart;
}

namespace testolet::results {

// Two charts side by side: the class's average grade day by day (and the selected pupil's
// grades), and each grade's share of the tests of the class and of the pupil. pupils: the
// selected pupil's class, or the table's rows when none is selected.
class GradeCharts : public QWidget {
    Q_OBJECT
  public:
    explicit GradeCharts(QWidget* parent = nullptr);
    ~GradeCharts() override;

    // everyone: when not 0, pupils are every row of the table summed up under that number;
    // their figures are worked out once, and clearing the filter shows them again at once.
    void showTests(const std::vector<quiz::TestRecord>& records,
                   const std::vector<quiz::PupilSummary>& pupils,
                   const quiz::PupilSummary* selected, std::uint64_t everyone = 0);

    // Every class of pupils side by side, week by week or month by month.
    void showClasses(const std::vector<quiz::TestRecord>& records,
                     const std::vector<quiz::PupilSummary>& pupils, std::uint64_t everyone = 0);

    QChartView* overTime() const { return overTime_; }
    QChartView* distribution() const { return distribution_; }
    QChartView* classes() const;

    struct Figures;

  private:
    QChartView* overTime_;
    QChartView* distribution_;
    ClassPeriodsChart* classes_;
    std::unique_ptr<Figures> everyone_;
    std::uint64_t everyoneOf_ = 0;
};

}  // namespace testolet::results
