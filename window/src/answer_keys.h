#pragma once

#include <QObject>
#include <array>

class QKeyEvent;

namespace testolet {

class AnswerButton;

// Answers from the keyboard: while the answer buttons accept a click, the keys 1 to 4 (main row
// or keypad) and the Cyrillic letters А, Б, В, Г (either case) click button 1 to 4, whatever
// captions the buttons show. At any other time the keys go on to the control with the focus,
// as if this filter were not there. Keys pressed in another window (a message box, the count
// prompt) are never taken.
class AnswerKeys : public QObject {
    Q_OBJECT
  public:
    AnswerKeys(QWidget& window, const std::array<AnswerButton*, 4>& buttons);

    // The answer number 1 to 4 that the key stands for; 0 for any other key or with Ctrl, Alt
    // or Meta held.
    static int answerNumber(const QKeyEvent& key);

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    QWidget& window_;
    std::array<AnswerButton*, 4> buttons_;
};

}  // namespace testolet
