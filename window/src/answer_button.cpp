/*
 * A label that works as a button and looks the same enabled or disabled, because it paints its own
 * background and black text. A left press followed by a left release inside it becomes clicked
 * with its index.
 */
#include "window/answer_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace testolet {

AnswerButton::AnswerButton(int index, QWidget* parent) : QLabel(parent), index_(index) {
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, hovered would come only while a mouse button is held down.
    setMouseTracking(true);
}

void AnswerButton::setBackground(const QColor& colour) {
    background_ = colour;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);  // every colour group, the disabled one included
    colours.setColor(QPalette::WindowText, Qt::black);
    for (const auto role : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark,
                            QPalette::Shadow}) {  // the border, too, is drawn as when enabled
        colours.setColor(QPalette::Disabled, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
    update();
}

void AnswerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    drawFrame(&painter);
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

void AnswerButton::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held overwrites this, which gives up the
    // click.
    pressed_ = event->button() == Qt::LeftButton;
}

void AnswerButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Reset before the signal, so that whatever the handler does, no press is left pending.
    pressed_ = false;
    if (click) {
        emit clicked(index_);
    }
}

void AnswerButton::mouseMoveEvent(QMouseEvent*) {
    emit hovered(index_);
}

}  // namespace testolet
