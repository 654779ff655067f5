#pragma once

#include <deque>
#include <string>
#include <vector>

#include "quiz/clock.h"
#include "quiz/dialogs.h"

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

// Dialogs that answer prompts from a script and record every message and prompt.
class ScriptedDialogs : public quiz::Dialogs {
  public:
    std::deque<std::string> replies;  // the texts "typed" into the prompts, in turn
    std::vector<ShownMessage> messages;
    std::vector<AskedText> asked;

    void showMessage(const std::string& prompt, quiz::MessageIcon icon,
                     const std::string& title) override;
    // Runs out of replies: throws, as a stuck prompt would hang.
    std::string askText(const std::string& prompt, const std::string& title,
                        const std::string& defaultText) override;
};

// A clock that stands still at 19.12.2024 9:05:07.
class FixedClock : public quiz::Clock {
  public:
    float secondsSinceMidnight() override { return 32707.25f; }
    std::string dateText() override { return "19.12.2024"; }
    std::string timeText() override { return "9:05:07"; }
};

}  // namespace testolet::testing
