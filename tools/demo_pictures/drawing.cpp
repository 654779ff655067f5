/*
 * Draws the arrows and labels that the figures are put together from, and makes their font.
 * Colours come from the painter's current pen, so the caller sets the pen first. An arrow is a
 * shaft plus a separately usable head, and a label can carry such an arrow above its letter.
 */
#include "drawing.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace testolet::demo {

QFont sansFont(int pixelSize, bool bold, bool italic) {
    QFont font(kFontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void drawArrowHead(QPainter& p, QPointF tip, QPointF direction, double headLength,
                   double headHalfWidth) {
    const double length = std::hypot(direction.x(), direction.y());
    // A zero vector has no direction; returning here avoids dividing by zero below.
    if (length <= 0.0) {
        return;
    }
    const QPointF u = direction / length;
    const QPointF n(-u.y(), u.x());
    const QPointF base = tip - u * headLength;
    // Read before the pen is switched off, since the head is filled with the pen's colour.
    const QColor colour = p.pen().color();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({tip, base + n * headHalfWidth, base - n * headHalfWidth}));
    p.restore();
}

void drawArrow(QPainter& p, QPointF from, QPointF to, double headLength, double headHalfWidth) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0.0) {
        return;
    }
    // Stop the shaft inside the head so that a wide pen does not blunt the tip.
    p.drawLine(from, to - d / length * (headLength * 0.6));
    drawArrowHead(p, to, d, headLength, headHalfWidth);
}

void drawLabel(QPainter& p, QPointF centre, const QString& text, const QFont& font, bool vector) {
    // "F_тр": what follows the underscore is a subscript, upright and smaller.
    const qsizetype split = text.indexOf(QLatin1Char('_'));
    const QString main = split < 0 ? text : text.left(split);
    const QString sub = split < 0 ? QString() : text.mid(split + 1);
    QFont subFont = font;
    subFont.setItalic(false);
    // A 15 pixel font gives 10.8, rounded to 11; the floor of 9 keeps small subscripts legible.
    // pixelSize() is -1 for a font sized in points, so pass a font sized in pixels, as sansFont
    // makes it.
    subFont.setPixelSize(std::max(9, static_cast<int>(std::lround(font.pixelSize() * 0.72))));

    const QFontMetricsF metrics(font);
    const double mainWidth = metrics.horizontalAdvance(main);
    const double subWidth = sub.isEmpty() ? 0.0 : QFontMetricsF(subFont).horizontalAdvance(sub);
    const double width = mainWidth + subWidth;
    const double capHeight = metrics.capHeight();
    p.save();
    // Baseline chosen so that capital letters are centred on `centre`.
    const QPointF baseline(centre.x() - width / 2.0, centre.y() + capHeight / 2.0);
    p.setFont(font);
    p.drawText(baseline, main);
    if (!sub.isEmpty()) {
        p.setFont(subFont);
        // Half a pixel separates the subscript from the letter, and a positive y offset lowers it.
        p.drawText(baseline + QPointF(mainWidth + 0.5, font.pixelSize() * 0.22), sub);
    }
    if (vector) {
        // Copying the current pen keeps the arrow in the colour of the letter.
        QPen pen = p.pen();
        pen.setWidthF(1.2);
        p.setPen(pen);
        const double y = centre.y() - capHeight / 2.0 - 4.0;
        const double left = centre.x() - width / 2.0;
        // The arrow spans the main text without the subscript, but is at least 10 pixels long so
        // that a narrow letter still gets a visible shaft.
        const double right = std::max(left + 10.0, left + mainWidth + 1.0);
        drawArrow(p, QPointF(left, y), QPointF(right, y), 5.0, 2.5);
    }
    p.restore();
}

}  // namespace testolet::demo
