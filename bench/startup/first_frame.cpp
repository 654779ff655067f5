/*
 * A filter on the application object catches the first Paint of a top-level widget, and a queued
 * call then prints the time and quits.
 */
#include "first_frame.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <ctime>

#include "monotonic_clock.h"

namespace testolet::bench {
namespace {

class FirstFrameWatch final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // seen_ keeps later paints from queuing a second stamp. The widget test must come before
        // the cast, as objects that are not widgets pass through here too.
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("first-frame-ns %lld\n", monotonicNanoseconds());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

}  // namespace

void quitAfterFirstFrame(QApplication& application) {
    // The application is the watch's parent and deletes it.
    application.installEventFilter(new FirstFrameWatch(&application));
}

}  // namespace testolet::bench
