/*
 * Polls from 10 ms single-shot timers, handing the action on to the next try until a modal widget
 * is active or the tries run out.
 */
#include "modal_waiter.h"

#include <QApplication>
#include <QTimer>
#include <utility>

namespace testolet::testing {

void whenModalOpens(std::function<void(QWidget&)> action, int triesLeft) {
    QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            action(*modal);
        } else if (triesLeft > 0) {
            whenModalOpens(std::move(action), triesLeft - 1);
        }
    });
}

}  // namespace testolet::testing
