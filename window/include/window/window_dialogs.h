#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "quiz/session/dialogs.h"

namespace testolet {

// The window's dialogs: a modal message box with one OK button, the icon and the title, and a
// modal one-line prompt with OK and Cancel. A CR LF or a lone CR in a prompt starts a new line;
// lines wider than the box are wrapped.
class WindowDialogs final : public quiz::Dialogs {
  public:
    explicit WindowDialogs(QWidget* owner = nullptr);

    void showMessage(const std::string& prompt, quiz::MessageIcon icon,
                     const std::string& title) override;
    std::string askText(const std::string& prompt, const std::string& title,
                        const std::string& defaultText) override;

  private:
    QPointer<QWidget> owner_;
};

}  // namespace testolet
