#pragma once

#include <QWidget>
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

    void showClasses(const std::vector<quiz::TestRecord>& records,
                     const std::vector<quiz::PupilSummary>& pupils);

  private:
    void redraw();

    QComboBox* period_;
    QComboBox* measure_;
    QChartView* view_;
    std::vector<quiz::ClassPeriods> weeks_;
    std::vector<quiz::ClassPeriods> months_;
};

}  // namespace testolet::results
