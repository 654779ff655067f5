/*
 * Drives a real trainer window from code: controls are found by object name, and clicks and mouse
 * events are delivered synchronously, so a handler has finished when the action returns. What a
 * handler posts or asks to repaint stays queued until settle() or drawFrame() runs it, which lets
 * a caller time the handler and the frame apart. openWindow() must come before any action, since
 * the window does not exist until then.
 */
#include "trainer_session.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <stdexcept>

#include "window/control_names.h"
#include "window/trainer_window.h"

namespace controls = testolet::controls;

namespace testolet::bench {

// Installed on the application object, so it sees the paint events of all widgets, not just the
// window itself. It passes on the base class's answer, so counting does not hold an event back.
class PaintCounter final : public QObject {
  public:
    long count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

TrainerSession::TrainerSession(std::shared_ptr<TempFolder> folder,
                               std::filesystem::path outboxFolder)
    : folder_(std::move(folder)),
      outboxFolder_(std::move(outboxFolder)),
      paints_(std::make_unique<PaintCounter>()) {
    dialogs_.preFilledWhenOutOfReplies = true;  // every registration takes all the questions
    qApp->installEventFilter(paints_.get());
}

TrainerSession::~TrainerSession() {
    // paints_ is declared after window_ and would be destroyed before it; the explicit reset lets
    // the window go while the counter is still alive.
    window_.reset();
    qApp->removeEventFilter(paints_.get());
}

void TrainerSession::openWindow() {
    // Without this the new window would be built while the old one still existed, because the
    // assignment drops the old one last.
    window_.reset();
    window_ = std::make_unique<testolet::TrainerWindow>(folder_->path(), &dialogs_,
                                                        testolet::localeClock(), outboxFolder_);
    window_->showCentred();
    static_cast<QLineEdit&>(named(controls::nameField)).setText("Иванова Мария, 11 Б");
    settle();
}

// Callers cast the result statically to a button or line edit, so the name must belong to a
// control of that type; only a missing name is caught here.
QWidget& TrainerSession::named(const char* name) const {
    auto* widget = window_->findChild<QWidget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        throw std::runtime_error(std::string("the window has no control ") + name);
    }
    return *widget;
}

void TrainerSession::press(const char* button) {
    static_cast<QPushButton&>(named(button)).click();
}

// k counts from 1. The release carries NoButton as its held buttons, because by then the left
// button is up.
void TrainerSession::clickAnswer(int k) {
    QWidget& answer = named(controls::answerButtons.at(k - 1));
    const QPointF inside(answer.width() / 2.0, answer.height() / 2.0);
    const QPointF global = answer.mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&answer, &press);
    QApplication::sendEvent(&answer, &release);
}

void TrainerSession::hoverAnswer(int k) {
    QWidget& answer = named(controls::answerButtons.at(k - 1));
    const QPointF inside(answer.width() / 3.0, answer.height() / 3.0);
    QMouseEvent move(QEvent::MouseMove, inside, answer.mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&answer, &move);
}

bool TrainerSession::gradeIsNext() const {
    return static_cast<QPushButton&>(named(controls::nextButton)).text() ==
           QString::fromUtf8("Оценка");
}

void TrainerSession::settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

void TrainerSession::drawFrame() {
    // Layout goes first so that the repaint uses the final geometry. Other kinds of posted events
    // stay in the queue.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A widget just shown asks for its repaint through these; without them the frame would
    // hold a panel shown only when something else in it changed as well.
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void TrainerSession::waitForPrefetch() {
    const QObject* prefetch = window_->findChild<QObject*>(QStringLiteral("picturePrefetch"));
    if (prefetch == nullptr) {
        throw std::runtime_error("the window decodes no picture ahead");
    }
    QDeadlineTimer deadline(60000);
    // The loop sleeps without handling events, so the property has to turn true without this
    // thread's event loop. A missing property reads as false and ends in the timeout.
    while (!prefetch->property("ready").toBool()) {
        if (deadline.hasExpired()) {
            throw std::runtime_error("the next picture was not decoded within a minute");
        }
        QThread::msleep(1);
    }
    // Delivers what was posted to this thread during the wait, so that it does not fall into the
    // next measured action.
    settle();
}

long TrainerSession::paintEvents() const {
    return paints_->count;
}

}  // namespace testolet::bench
