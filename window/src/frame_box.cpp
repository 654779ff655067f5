/*
 * Paints the group box by hand: the etched rectangle, then a filled strip that opens a gap in it,
 * then the caption in the gap.
 */
#include "frame_box.h"

#include <qdrawutil.h>
#include <QPainter>

namespace testolet {

FrameBox::FrameBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void FrameBox::paintEvent(QPaintEvent*) {
    constexpr int kCaptionIndent = 6;
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // With a font height of 16 the top edge lies at y = 8, level with the caption's middle.
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1);
    const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 4,
                        metrics.height());
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}

}  // namespace testolet
