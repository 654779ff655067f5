/*
 * Draws a formula tree into a transparent image that can stand inline in text. The same layout
 * functions serve for measuring and painting: with no painter they only return the size, with one
 * they also draw, so the two cannot drift apart. layOut places items side by side and hands each
 * to the function for its kind, which calls layOut again for the contents. formulaImage is the
 * entry; it looks among the images drawn earlier and otherwise has drawn() measure, allocate and
 * paint.
 */
#include "editor/formula_painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace testolet::editor {
namespace {

// Size around a baseline; descent counts downwards. A raised index can have a negative descent.
struct Box {
    double width = 0;
    double ascent = 0;  // above the baseline
    double descent = 0;
};

// Works on pixel sizes, so the font must be set in pixels: Qt reports -1 for one set in points.
// The result is rounded and never below 6, so 20 at 0.7 gives 14 and 8 gives 6.
QFont scaled(const QFont& font, double factor) {
    QFont f = font;
    f.setPixelSize(std::max(6, int(std::lround(font.pixelSize() * factor))));
    return f;
}

// Lays items out from the baseline's left end at `at`; paints them when p is set.
Box layOut(const QList<FormulaItem>& items, const QFont& font, int depth, QPainter* p, QPointF at);

Box glyphs(const FormulaItem& item, const QFont& base, QPainter* p, QPointF at) {
    const bool index = item.script != Script::Normal;
    const QFont font = index ? scaled(base, 0.7) : base;
    const QFontMetricsF m(font);
    const QFontMetricsF baseMetrics(base);
    // Positive is down, as y grows downwards in Qt. With an x-height of 10 a lower index sinks by
    // 5.5 and an upper one rises by 9.5. The base font is measured, not the smaller one, so the
    // shift fits the letter the index stands by.
    const double shift = item.script == Script::Sub     ? baseMetrics.xHeight() * 0.55
                         : item.script == Script::Super ? -baseMetrics.xHeight() * 0.95
                                                        : 0.0;
    const QRectF tight = m.tightBoundingRect(item.text);
    Box box;
    box.width = m.horizontalAdvance(item.text) + (index ? base.pixelSize() * 0.05 : 0.0);
    // tight.top() is negative above the baseline. At least the x-height is kept, so low signs such
    // as a minus do not pull a fraction line or a root down onto themselves.
    box.ascent = std::max(-tight.top(), m.xHeight()) - shift;
    box.descent = std::max(tight.bottom(), 0.0) + shift;
    if (p) {
        p->setFont(font);
        p->drawText(QPointF(at.x(), at.y() + shift), item.text);
    }
    return box;
}

Box fraction(const FormulaItem& item, const QFont& font, int depth, QPainter* p, QPointF at) {
    // The outermost fraction keeps full size; inside anything else the parts shrink. As the
    // smaller font is passed on, fractions nested in a 20 pixel one use 16 and then 13.
    const QFont inner = depth > 0 ? scaled(font, 0.8) : font;
    const double em = font.pixelSize();
    const double thickness = std::max(1.0, em * 0.06);
    const double gap = em * 0.12;
    const double axis = QFontMetricsF(font).xHeight() * 0.5;  // above the baseline
    // Both parts are measured first, since centring and the baselines need their sizes before
    // anything is painted.
    const Box top = layOut(item.first, inner, depth + 1, nullptr, {});
    const Box bottom = layOut(item.second, inner, depth + 1, nullptr, {});
    const double pad = em * 0.1;
    Box box;
    box.width = std::max(top.width, bottom.width) + 2 * pad;
    // Baselines relative to the fraction's own, negative meaning above. With em 20, x-height 10
    // and parts of ascent 14 and descent 0, the line is 1.2 thick at 5 above, the numerator sits
    // at -8 and the denominator at 12, giving an ascent of 22 and a descent of 12.
    const double topBaseline = -axis - thickness / 2 - gap - top.descent;
    const double bottomBaseline = -axis + thickness / 2 + gap + bottom.ascent;
    box.ascent = -topBaseline + top.ascent;
    box.descent = bottomBaseline + bottom.descent;
    if (p) {
        layOut(item.first, inner, depth + 1, p,
               QPointF(at.x() + (box.width - top.width) / 2, at.y() + topBaseline));
        layOut(item.second, inner, depth + 1, p,
               QPointF(at.x() + (box.width - bottom.width) / 2, at.y() + bottomBaseline));
        p->fillRect(
            QRectF(at.x() + pad / 2, at.y() - axis - thickness / 2, box.width - pad, thickness),
            p->pen().color());
    }
    return box;
}

// Room for the sign is kept on the left and the bar goes above the contents, which keep their font
// and baseline. With em 20 and a body ascent of 14 the sign takes 11 and the ascent becomes 17.6.
Box root(const FormulaItem& item, const QFont& font, int depth, QPainter* p, QPointF at) {
    const double em = font.pixelSize();
    const double thickness = std::max(1.0, em * 0.06);
    const Box body = layOut(item.first, font, depth + 1, nullptr, {});
    const double sign = em * 0.55;
    const double gap = em * 0.12;
    Box box;
    box.width = sign + body.width + em * 0.1;
    box.ascent = body.ascent + gap + thickness;
    box.descent = body.descent;
    if (p) {
        layOut(item.first, font, depth + 1, p, QPointF(at.x() + sign, at.y()));
        // The middle of the bar's stroke, half a thickness below the top of the box, so the line
        // is not cut off.
        const double top = at.y() - box.ascent + thickness / 2;
        const double bottom = at.y() + box.descent;
        QPainterPath path;
        path.moveTo(at.x() + sign * 0.05, at.y() - em * 0.25);
        path.lineTo(at.x() + sign * 0.3, at.y() - em * 0.35);
        path.lineTo(at.x() + sign * 0.55, bottom);
        path.lineTo(at.x() + sign * 0.9, top);
        path.lineTo(at.x() + box.width, top);
        // The pen and brush are put back afterwards, because the items that follow take their
        // colour from the same painter.
        p->save();
        p->setPen(QPen(p->pen().color(), thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p->setBrush(Qt::NoBrush);
        p->drawPath(path);
        p->restore();
    }
    return box;
}

Box over(const FormulaItem& item, const QFont& font, int depth, QPainter* p, QPointF at) {
    const double em = font.pixelSize();
    const double thickness = std::max(1.0, em * 0.06);
    const Box body = layOut(item.first, font, depth + 1, nullptr, {});
    const bool arrow = item.kind == FormulaItem::Vector;
    const double rise = arrow ? em * 0.32 : em * 0.16;
    Box box;
    // An arrow needs some length to be seen, so a narrow letter gets a wider box and is centred in
    // it.
    box.width = std::max(body.width, arrow ? em * 0.6 : 0.0);
    box.ascent = body.ascent + rise;
    box.descent = body.descent;
    if (p) {
        layOut(item.first, font, depth + 1, p,
               QPointF(at.x() + (box.width - body.width) / 2, at.y()));
        // The line runs a little over halfway up the added space. With em 20 the arrow adds 6.4
        // and lies 3.52 above the body, and its barbs reach 2.16 to each side, so they stay
        // between the body and the top.
        const double y = at.y() - body.ascent - rise * 0.55;
        p->save();
        p->setPen(QPen(p->pen().color(), thickness, Qt::SolidLine, Qt::RoundCap));
        const double left = at.x() + em * 0.05;
        const double right = at.x() + box.width - em * 0.02;
        p->drawLine(QPointF(left, y), QPointF(right, y));
        if (arrow) {
            const double head = em * 0.18;
            p->drawLine(QPointF(right, y), QPointF(right - head, y - head * 0.6));
            p->drawLine(QPointF(right, y), QPointF(right - head, y + head * 0.6));
        }
        p->restore();
    }
    return box;
}

// Each item starts where the widths so far end, on a shared baseline. The total begins at zero, so
// a negative descent from a raised index does not shrink it, and an empty list has no size.
Box layOut(const QList<FormulaItem>& items, const QFont& font, int depth, QPainter* p, QPointF at) {
    Box total;
    for (const FormulaItem& item : items) {
        const QPointF here(at.x() + total.width, at.y());
        Box box;
        switch (item.kind) {
            case FormulaItem::Glyphs:
                box = glyphs(item, font, p, here);
                break;
            case FormulaItem::Fraction:
                box = fraction(item, font, depth, p, here);
                break;
            case FormulaItem::Root:
                box = root(item, font, depth, p, here);
                break;
            case FormulaItem::Vector:
            case FormulaItem::Overbar:
                box = over(item, font, depth, p, here);
                break;
        }
        total.width += box.width;
        total.ascent = std::max(total.ascent, box.ascent);
        total.descent = std::max(total.descent, box.descent);
    }
    return total;
}

// Writes the tree into a key: kind, script and text, then both branches in brackets. The
// separators keep contents of a numerator from looking like those of a denominator.
void describe(const QList<FormulaItem>& items, QString& key) {
    for (const FormulaItem& item : items) {
        key += QString::number(item.kind) + QString::number(int(item.script)) + item.text + u'\x1f';
        key += u'(';
        describe(item.first, key);
        key += u'|';
        describe(item.second, key);
        key += u')';
    }
}

QImage drawn(const QList<FormulaItem>& formula, const QFont& font, const QColor& ink) {
    const Box box = layOut(formula, font, 0, nullptr, {});
    // Qt puts the middle of an inline image a quarter of the x-height above the baseline.
    const double middle = QFontMetricsF(font).xHeight() / 4;
    // The image is made symmetrical about that middle, so Qt's placing brings the formula's
    // baseline onto the text's. With ascent 22, descent 12 and x-height 10 the middle is 2.5, half
    // is 20.5, the height 41, and the baseline lies 23 from the top.
    const double half = std::max(box.ascent - middle, box.descent + middle) + 1;
    const QSize size(int(std::ceil(box.width)) + 1, int(std::ceil(2 * half)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Set before layOut, since lines and glyphs alike take their colour from the pen.
    p.setPen(ink);
    layOut(formula, font, 0, &p, QPointF(0, half + middle));
    return image;
}

}  // namespace

// Returns the image for this formula, font and ink, drawing it only the first time. The table
// belongs to the thread, so no lock is needed, and returned copies share pixels with the stored
// image.
QImage formulaImage(const QList<FormulaItem>& formula, const QFont& font, const QColor& ink) {
    // The preview draws the same formulas after every keystroke, at each size it tries.
    thread_local QHash<QString, QImage> drawnBefore;
    // The ink goes in with its alpha; whatever changes the picture has to be part of the key, or
    // an old image would be returned for it.
    QString key = font.key() + ink.name(QColor::HexArgb);
    describe(formula, key);
    const auto found = drawnBefore.constFind(key);
    if (found != drawnBefore.constEnd()) {
        return *found;
    }
    // Bounds the memory by dropping everything at once: the table grows to 513 images at most, and
    // what is still in use is simply drawn again.
    if (drawnBefore.size() > 512) {
        drawnBefore.clear();
    }
    const QImage image = drawn(formula, font, ink);
    drawnBefore.insert(key, image);
    return image;
}

}  // namespace testolet::editor
