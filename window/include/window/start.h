#pragma once

#include <QStringList>

namespace testolet {

// The program testolet [ПАПКА]: opens the trainer's window on the set of the folder given, else
// of the current folder when it holds the question file, else of the last set that opened, else
// on the set picked in the start dialog, and runs the event loop until the window is closed.
// A QApplication must exist; arguments start with the program's name. Returns the exit status:
// 0 when the window was closed, 1 when the start dialog was left, 2 for a wrong command line.
int startTrainer(const QStringList& arguments);

}  // namespace testolet
