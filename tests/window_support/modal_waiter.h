#pragma once

#include <QWidget>
#include <functional>

namespace testolet::testing {

// Runs action on the modal dialog as soon as one is open; gives up after about two seconds.
// A test arms it before the call that opens the dialog and blocks until it is closed.
void whenModalOpens(std::function<void(QWidget&)> action, int triesLeft = 200);

}  // namespace testolet::testing
