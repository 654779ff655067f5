#pragma once

#include <string>

#include "quiz/dialogs.h"

namespace bench {

// Dialogs without a window: messages vanish, and the count prompt is answered with its
// pre-filled text (all questions) unless an answer is set.
class ScriptedDialogs final : public quiz::Dialogs {
  public:
    std::string countAnswer;  // empty: take the pre-filled text
    int messagesShown = 0;

    void showMessage(const std::string&, quiz::MessageIcon, const std::string&) override {
        ++messagesShown;
    }
    std::string askText(const std::string&, const std::string&,
                        const std::string& defaultText) override {
        return countAnswer.empty() ? defaultText : countAnswer;
    }
};

}  // namespace bench
