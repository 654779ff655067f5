// What the window adds for the keyboard and for screen readers; the design's controls and
// handlers stay as they are.
#include <QPushButton>

#include "announcer.h"
#include "answer_keys.h"
#include "focus_keeper.h"
#include "picture_box.h"
#include "window/trainer_window.h"

namespace testolet {

void TrainerWindow::addKeyboardAndScreenReader() {
    new AnswerKeys(*this, answerButtons_);
    new FocusKeeper(*nextButton_, *questionPicture_);
    announcer_ = new Announcer(*this, answerButtons_, *questionPicture_);
}

}  // namespace testolet
