#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace testolet {

// Keeps the keyboard focus on a control that a handler disables for a while, so that a test
// runs from the keyboard: the toolkit would hand the focus of a disabled control on to the next
// one in the tab order, and Space would then press that one. While the control is disabled the
// focus rests on a place that no key sets off (the question picture); when the control is
// enabled again and the focus is still resting there, the focus goes back to it. A pupil who
// moves the focus in between keeps it where they put it.
class FocusKeeper : public QObject {
    Q_OBJECT
  public:
    FocusKeeper(QWidget& control, QWidget& restingPlace);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void focusChanged(QWidget* old, QWidget* now);
    void rest();
    void comeBack();

    QWidget& control_;
    QWidget& restingPlace_;
    bool away_ = false;  // the focus left control_ because it was disabled, and is resting
};

}  // namespace testolet
