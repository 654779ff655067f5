#pragma once

#include <QRect>
#include <QWidget>

#include "editor/question.h"

class QPlainTextEdit;

namespace testolet::editor {

class CropView;

// The editor of a question from a picture: the image with the part the pupil sees, the buttons
// that bring an image, and its description for a screen reader. It tells what the teacher
// asked for and leaves the change to the window.
class PicturePage : public QWidget {
    Q_OBJECT
  public:
    explicit PicturePage(QWidget* parent = nullptr);

    void showQuestion(const QuestionDraft& q);
    void focusCrop();

  signals:
    void fileWanted();   // «Файл…»: an image file to choose
    void pasteWanted();  // «Вставить»: the image on the clipboard
    void wholeWanted();  // «Вся картинка»
    void cropChanged(QRect crop);
    void descriptionEdited(const QString& text);

  private:
    CropView* crop_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
};

}  // namespace testolet::editor
