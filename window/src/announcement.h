#pragma once

#include <QString>
#include <QWidget>

namespace testolet {

// A place without a look of its own whose text a screen reader speaks as soon as it is said:
// to assistive technology it is a notification that appears anew with each message (on AT-SPI
// "object:state-changed:showing" of a "notification", which Orca reads out wherever the focus
// is). It takes no room, no focus and no mouse.
//
// A message is said once the handler that gave it has finished and the focus has moved where
// the handler sent it: a screen reader cuts short what it is saying when the focus moves, so
// the message comes last and is heard whole.
class Announcement : public QWidget {
    Q_OBJECT
  public:
    explicit Announcement(QWidget* parent);

    void say(const QString& message);
};

}  // namespace testolet
