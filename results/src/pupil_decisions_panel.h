#pragma once

#include <QWidget>
#include <vector>

#include "quiz/class_results/pupil_suggestions.h"
#include "quiz/class_results/pupil_summary.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace testolet::results {

// «Возможно, это один ученик»: the rows that are probably one pupil, each with the reason, and
// the teacher's two answers to the one chosen. Nothing is merged until the teacher says so.
class PupilDecisionsPanel : public QWidget {
    Q_OBJECT
  public:
    explicit PupilDecisionsPanel(QWidget* parent = nullptr);

    // pupils: every row without a filter; suggestions index into them.
    void showSuggestions(std::vector<quiz::PupilSummary> pupils,
                         std::vector<quiz::PupilSuggestion> suggestions);
    int count() const { return static_cast<int>(suggestions_.size()); }

  signals:
    // The teacher's answer to a suggestion: the two rows are one pupil, or two.
    void answered(const quiz::PupilSummary& first, const quiz::PupilSummary& second, bool same);

  private:
    void answer(bool same);
    void updateButtons();

    QLabel* hint_;
    QTableWidget* table_;
    QPushButton* accept_;
    QPushButton* reject_;
    std::vector<quiz::PupilSummary> pupils_;
    std::vector<quiz::PupilSuggestion> suggestions_;
};

}  // namespace testolet::results
