#pragma once

#include <string>

namespace quiz {

enum class MessageIcon { Exclamation = 48, Information = 64 };

// How the core talks to the pupil; the window implements it with modal boxes.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A modal box with one OK button. A line break in the prompt is CR LF or a lone CR.
    virtual void showMessage(const std::string& prompt, MessageIcon icon,
                             const std::string& title) = 0;
    // A modal one-line prompt with OK and Cancel; returns the typed text, or "" on Cancel.
    virtual std::string askText(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) = 0;
};

}  // namespace quiz
