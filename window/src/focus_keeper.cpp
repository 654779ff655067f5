/*
 * Parks the focus when control_ is disabled while holding it, and brings it back on enabling. The
 * application's focusChanged signal sets or clears away_, the event filter watches for enabling,
 * and both act through zero timers whose slots test the state again, since it may have changed
 * meanwhile.
 */
#include "focus_keeper.h"

#include <QApplication>
#include <QTimer>

namespace testolet {

// As a child of the control the keeper is deleted with it, and its pending timer calls are
// dropped.
FocusKeeper::FocusKeeper(QWidget& control, QWidget& restingPlace)
    : QObject(&control), control_(control), restingPlace_(restingPlace) {
    control_.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::focusChanged);
}

void FocusKeeper::focusChanged(QWidget* old, QWidget* now) {
    if (old == &control_ && !control_.isEnabled()) {
        away_ = true;
        // After the handler that disabled it: by then the picture of the question is shown.
        QTimer::singleShot(0, this, &FocusKeeper::rest);
    } else if (now != &restingPlace_ && now != nullptr && now->window() == control_.window() &&
               (old == nullptr || old->isEnabled())) {
        away_ = false;  // the pupil moved the focus, or it came back
    }
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &control_ && event->type() == QEvent::EnabledChange && away_ &&
        control_.isEnabled()) {
        QTimer::singleShot(0, this, &FocusKeeper::comeBack);
    }
    // The filter only watches; the event still reaches the control.
    return false;
}

void FocusKeeper::rest() {
    if (away_ && !control_.isEnabled() && restingPlace_.isVisible() && restingPlace_.isEnabled()) {
        restingPlace_.setFocus(Qt::OtherFocusReason);
    }
}

void FocusKeeper::comeBack() {
    const QWidget* focus = control_.window()->focusWidget();
    // Focus that sits on another enabled widget is left there.
    if (away_ && control_.isEnabled() &&
        (focus == &restingPlace_ || focus == nullptr || !focus->isEnabled())) {
        away_ = false;
        control_.setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace testolet
