#pragma once

#include <exception>

#include "window/trainer_window.h"

namespace testolet {

// Every handler runs inside this guard: a failure is shown to the user, and the program goes on.
template <class Handler>
void TrainerWindow::guarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
}

}  // namespace testolet
