#pragma once

#include <QStringList>
#include <QWidget>

#include "editor/question.h"

class QLabel;
class QListWidget;

namespace testolet::editor {

struct SetReport;

// Under the editor: the question at the trainer's size and colours as the pupil will see it,
// with what is wrong with it, and beside it the check of the whole set.
class PreviewPanel : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewPanel(QWidget* parent = nullptr);

    void showQuestion(const QuestionDraft& q, LabelStyle labels);
    void clearQuestion();
    QStringList warnings() const;  // about the question shown, one a line
    void showReport(const SetReport& report);

  signals:
    void questionWanted(int index);  // a problem of that question was double-clicked

  private:
    QLabel* preview_ = nullptr;
    QLabel* warnings_ = nullptr;
    QListWidget* problems_ = nullptr;
    QLabel* information_ = nullptr;
};

}  // namespace testolet::editor
