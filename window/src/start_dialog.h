#pragma once

#include <QDialog>

#include "window/start_prompt.h"

namespace testolet {

// The start dialog: why no set is open, and the three ways on. Escape and the close box leave
// the choice at Exit.
class StartDialog : public QDialog {
    Q_OBJECT
  public:
    explicit StartDialog(const QString& reason, QWidget* parent = nullptr);

    StartChoice choice() const { return choice_; }

  private:
    void choose(StartChoice choice);

    StartChoice choice_ = StartChoice::Exit;
};

}  // namespace testolet
