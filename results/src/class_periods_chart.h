#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "quiz/class_results/class_periods.h"

class QChartView;
class QComboBox;

namespace testolet::results {

// The classes side by side over time: one line per class of its average grade or its share
// right, week by week or month by month as the teacher chooses.
class ClassPeriodsChart : public QWidget {
    Q_OBJECT
  public:
    explicit ClassPeriodsChart(QWidget* parent = nullptr);

    // everyone: as GradeCharts::showTests takes it.
    void showClasses(const std::vector<quiz::TestRecord>& records,
                     const std::vector<quiz::PupilSummary>& pupils, std::uint64_t everyone = 0);
    QChartView* view() const { return view_; }

  private:
    void redraw();

    QComboBox* period_;
    QComboBox* measure_;
    QChartView* view_;
    std::vector<quiz::ClassPeriods> weeks_;
    std::vector<quiz::ClassPeriods> months_;
    std::vector<quiz::ClassPeriods> everyoneWeeks_;
    std::vector<quiz::ClassPeriods> everyoneMonths_;
    std::uint64_t everyoneOf_ = 0;
};

}  // namespace testolet::results
