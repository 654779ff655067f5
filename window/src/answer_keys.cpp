#include "answer_keys.h"

#include <QApplication>
#include <QKeyEvent>

#include "window/answer_button.h"

namespace testolet {
namespace {

constexpr char16_t kFirstLetter = u'А';  // U+0410; Б, В, Г follow it
constexpr char16_t kFirstSmallLetter = u'а';

int numberOfCharacter(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'1' && u <= u'4') {
        return u - u'1' + 1;
    }
    if (u >= kFirstLetter && u < kFirstLetter + 4) {
        return u - kFirstLetter + 1;
    }
    if (u >= kFirstSmallLetter && u < kFirstSmallLetter + 4) {
        return u - kFirstSmallLetter + 1;
    }
    return 0;
}

}  // namespace

AnswerKeys::AnswerKeys(QWidget& window, const std::array<AnswerButton*, 4>& buttons)
    : QObject(&window), window_(window), buttons_(buttons) {
    qApp->installEventFilter(this);  // the key goes to whichever control has the focus
}

int AnswerKeys::answerNumber(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return 0;
    }
    if (key.text().size() == 1) {
        return numberOfCharacter(key.text().front());
    }
    if (key.text().isEmpty() && key.key() <= 0xFFFF) {  // a key that brings no text of its own
        return numberOfCharacter(QChar(key.key()));
    }
    return 0;
}

bool AnswerKeys::eventFilter(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != &window_) {
        return false;
    }
    const int k = answerNumber(*static_cast<QKeyEvent*>(event));
    if (k == 0) {
        return false;
    }
    AnswerButton& button = *buttons_[static_cast<std::size_t>(k - 1)];
    if (!button.isEnabled()) {  // the answer frame is disabled: no question awaits an answer
        return false;
    }
    emit button.clicked(button.index());  // the same handler as a click on the button
    return true;
}

}  // namespace testolet
