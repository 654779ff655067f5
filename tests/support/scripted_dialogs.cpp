/*
 * Answers prompts from the replies queue, front first, and records messages and prompts for later
 * checks. A prompt is recorded before its reply is looked up, so it stays in asked even when the
 * missing reply throws.
 */
#include "scripted_dialogs.h"

#include <stdexcept>

namespace testolet::testing {

void ScriptedDialogs::showMessage(const std::string& prompt, quiz::MessageIcon icon,
                                  const std::string& title) {
    messages.push_back({prompt, icon, title});
}

std::string ScriptedDialogs::askText(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) {
    asked.push_back({prompt, title, defaultText});
    if (replies.empty()) {
        if (preFilledWhenOutOfReplies) {
            return defaultText;
        }
        throw std::runtime_error("the script has no reply for the prompt: " + prompt);
    }
    std::string reply = replies.front();
    replies.pop_front();
    return reply == kPreFilled ? defaultText : reply;
}

}  // namespace testolet::testing
