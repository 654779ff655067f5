#pragma once

#include <QDialog>

class QLabel;

#include "window/start_prompt.h"

namespace testolet {

// The start dialog: why no set is open, and the three ways on. Escape and the close box leave
// the choice at Exit.
class StartDialog : public QDialog {
    Q_OBJECT
  public:
    explicit StartDialog(QWidget* parent = nullptr);

    // Shows the dialog with why no set is open until a choice is made.
    StartChoice ask(const QString& reason);

  private:
    void choose(StartChoice choice);

    QLabel* reason_;
    StartChoice choice_ = StartChoice::Exit;
};

}  // namespace testolet
