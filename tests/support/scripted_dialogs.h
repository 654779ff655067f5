#pragma once

#include <deque>
#include <string>
#include <vector>

#include "quiz/session/dialogs.h"

namespace testolet::testing {

struct ShownMessage {
    std::string prompt;
    quiz::MessageIcon icon;
    std::string title;
};

struct AskedText {
    std::string prompt;
    std::string title;
    std::string defaultText;
};

// Dialogs without a window: prompts are answered from a script, and every message and prompt
// is recorded.
class ScriptedDialogs : public quiz::Dialogs {
  public:
    // A reply that takes the prompt's pre-filled text, as pressing OK at once does.
    static constexpr const char* kPreFilled = "<default>";

    std::deque<std::string> replies;  // the texts "typed" into the prompts, in turn
    // Once the replies are used up: take the pre-filled text when set, otherwise throw, as a
    // prompt nobody answers would hang.
    bool preFilledWhenOutOfReplies = false;
    std::vector<ShownMessage> messages;
    std::vector<AskedText> asked;

    void showMessage(const std::string& prompt, quiz::MessageIcon icon,
                     const std::string& title) override;
    std::string askText(const std::string& prompt, const std::string& title,
                        const std::string& defaultText) override;
};

}  // namespace testolet::testing
