#include "announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

namespace testolet {
namespace {

QAccessibleInterface* notificationFactory(const QString&, QObject* object) {
    if (auto* announcement = qobject_cast<Announcement*>(object)) {
        return new QAccessibleWidget(announcement, QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
    static const bool installed = (QAccessible::installFactory(notificationFactory), true);
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("Announcement"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

// Hidden, renamed and shown again, so that the same message twice is spoken twice as well. The
// focus moves of the handler are posted before this, and posted calls run in turn.
void Announcement::say(const QString& message) {
    QTimer::singleShot(0, this, [this, message] {
        hide();
        setAccessibleName(message);
        show();
    });
}

}  // namespace testolet
