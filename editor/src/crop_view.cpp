/*
 * Shows an image scaled to the widget and lets the mouse mark the part of it to keep. The mark,
 * crop_, is held in image pixels, so a resized widget still shows the same part; a null crop_
 * stands for the whole image. imageArea() places the image, and the mouse handlers and
 * paintEvent() convert through it in opposite directions. A drag runs from press through move to
 * release, and the release reports the result.
 */
#include "editor/crop_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace testolet::editor {

CropView::CropView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(320, 200);
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("Выделите мышью часть картинки, которую увидит ученик"));
}

void CropView::setImage(const QImage& image, const QRect& crop) {
    image_ = image;
    crop_ = crop;
    update();
}

QRectF CropView::imageArea() const {
    if (image_.isNull()) {
        return {};
    }
    const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // Shrinks a large image but leaves a small one at its own size. A 1600 × 800 image in an 800 ×
    // 600 widget gets scale 0.5 and lies at (0, 100), 800 × 400.
    const double scale = std::min(1.0, fitted.width() / image_.width());
    const QSizeF shown(image_.width() * scale, image_.height() * scale);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QPoint CropView::imagePoint(QPointF p) const {
    const QRectF area = imageArea();
    // Needs an image: without one the area is empty and its width is zero.
    const double scale = image_.width() / area.width();
    const QPointF at = (p - area.topLeft()) * scale;
    return QPoint(std::clamp(int(std::lround(at.x())), 0, image_.width()),
                  std::clamp(int(std::lround(at.y())), 0, image_.height()));
}

QPoint CropView::widgetPoint(QPoint p) const {
    const QRectF area = imageArea();
    const double scale = area.width() / image_.width();
    return (area.topLeft() + QPointF(p) * scale).toPoint();
}

void CropView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (image_.isNull()) {
        p.drawText(rect(), Qt::AlignCenter,
                   QStringLiteral("Вставьте снимок экрана (Ctrl+V)\nили откройте файл картинки"));
        return;
    }
    const QRectF area = imageArea();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(area, image_);
    if (crop_.isNull()) {
        return;
    }
    const double scale = area.width() / image_.width();
    const QRectF kept(area.topLeft() + QPointF(crop_.topLeft()) * scale,
                      QSizeF(crop_.size()) * scale);
    // The path fills by the odd-even rule, so the kept part, covered by both rectangles, stays
    // clear and the rest of the image is darkened.
    QPainterPath outside;
    outside.addRect(area);
    outside.addRect(kept);
    p.fillPath(outside, QColor(0, 0, 0, 110));
    p.setPen(QPen(QColor(0x0d, 0x3b, 0x8c), 2, Qt::DashLine));
    p.drawRect(kept);
}

void CropView::mousePressEvent(QMouseEvent* event) {
    if (image_.isNull() || event->button() != Qt::LeftButton) {
        return;
    }
    dragging_ = true;
    dragStart_ = imagePoint(event->position());
    crop_ = QRect();
    update();
}

void CropView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    crop_ = QRect(dragStart_, imagePoint(event->position())).normalized();
    update();
}

void CropView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    crop_ = QRect(dragStart_, imagePoint(event->position())).normalized();
    // Measured in image pixels: a press and release on one spot makes a 1 × 1 rectangle, which
    // becomes the null one here.
    if (crop_.width() < 4 || crop_.height() < 4) {
        crop_ = QRect();  // a click, not a drag: the whole image again
    }
    update();
    emit cropChanged(crop_);
}

}  // namespace testolet::editor
