#pragma once

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "quiz/class_results/class_answers.h"
#include "quiz/class_results/pupil_summary.h"
#include "quiz/class_results/question_statistics.h"

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace testolet::results {

class QuestionTableModel;

// The tab «Вопросы»: each question's statistics from the answer log of the folder and its
// archives, under the pupil table's filter, sortable, each row with a thumbnail of its picture
// and the picture itself beside the table for the row chosen; CSV export. The log is read and
// the figures are worked out off the GUI thread.
class QuestionsTab : public QWidget {
    Q_OBJECT
  public:
    explicit QuestionsTab(QWidget* parent = nullptr);
    ~QuestionsTab() override;

    // Reads the folder's answers anew (in the background).
    void openFolder(const std::filesystem::path& folder);
    // The answers that count; the figures are worked out again (in the background).
    void setFilter(const quiz::RecordFilter& filter);

    // Blocks until the figures of the last folder and filter are shown; for tests and timing.
    void waitUntilShown();
    const QuestionTableModel& model() const { return *model_; }
    // Every answer of the folder, once read; null before.
    std::shared_ptr<const quiz::ClassAnswers> answers() const { return answers_; }
    // The rows in the table's order, as shown and exported.
    std::vector<quiz::QuestionStatistics> shownQuestions() const;
    // Writes the table; an empty text on success, else the Russian reason.
    QString writeCsv(const QString& path) const;
    // Makes a new set in target of the count questions missed most under the filter, as the
    // button «Набор для тренировки…» does; an empty text on success, else the reason.
    QString makePracticeSet(const std::filesystem::path& target, const QString& title,
                            int count) const;

  signals:
    // The figures of the last folder and filter are in the table.
    void questionsShown();
    // The tab's title with its count changed: «Вопросы (12)».
    void titleChanged(const QString& title);

  private:
    struct Work;
    void startFigures();
    void showFigures(std::uint64_t generation);
    void showSelectedPicture();
    void fitPicture();
    void resizeEvent(QResizeEvent* event) override;
    void exportCsv();
    void askForPracticeSet();

    std::filesystem::path folder_;
    quiz::RecordFilter filter_;
    std::shared_ptr<const quiz::ClassAnswers> answers_;
    std::unique_ptr<Work> work_;

    QLabel* statusLabel_;
    QuestionTableModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    QLabel* pictureLabel_;
    QImage picture_;  // the chosen question's picture at its own size
    QLabel* pictureCaption_;
    QPushButton* csvButton_;
    QPushButton* practiceButton_;
};

}  // namespace testolet::results
