#pragma once

#include <QMimeData>
#include <QWidget>
#include <array>

#include "editor/question.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace testolet::editor {

class RichLineEdit;

// The editor of a typed question: the symbol palette, the text and four options in the
// readable markup, the figure and where it stands. It tells what the teacher changed and
// leaves the change to the window.
class TypedPage : public QWidget {
    Q_OBJECT
  public:
    // title: the set's title field, which takes the palette's signs while it has the focus.
    explicit TypedPage(QLineEdit* title, QWidget* parent = nullptr);

    void setLabels(LabelStyle labels);  // "А)" … "Г)" or "1)" … "4)" beside the options
    void showQuestion(const QuestionDraft& q);  // without a change signal from the fields
    void focusText();

  signals:
    void textEdited(const QString& markup);
    void optionEdited(int k, const QString& markup);  // k 0 to 3
    void figureWanted();                              // «Рисунок…»: a file to choose
    void figureRemoved();
    void placementChosen(FigurePlacement placement);
    void imagePasted(const QMimeData* data);  // a picture pasted into a field: the figure

  private:
    void buildPalette(QVBoxLayout* layout);
    void buildFields(QVBoxLayout* layout);
    void buildFigureRow(QVBoxLayout* layout);

    QLineEdit* title_;
    RichLineEdit* text_ = nullptr;
    std::array<RichLineEdit*, 4> options_{};
    std::array<QLabel*, 4> optionLabels_{};
    RichLineEdit* lastEdit_ = nullptr;  // where the palette's signs go
    QComboBox* placement_ = nullptr;
    QLabel* figureName_ = nullptr;
};

}  // namespace testolet::editor
