#pragma once

#include <QString>
#include <QWidget>

namespace testolet {

// A place without a look of its own whose text a screen reader speaks as soon as it is said:
// to assistive technology it is a notification that appears anew with each message (on AT-SPI
// "object:state-changed:showing" of a "notification", which Orca reads out wherever the focus
// is). It takes no room, no focus and no mouse.
class Announcement : public QWidget {
    Q_OBJECT
  public:
    explicit Announcement(QWidget* parent);

    void say(const QString& message);
    QString message() const { return accessibleName(); }
};

}  // namespace testolet
