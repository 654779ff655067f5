#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

namespace testolet::editor {

// Shows an image scaled to fit and lets the teacher drag a rectangle over the part to keep.
class CropView : public QWidget {
    Q_OBJECT
  public:
    explicit CropView(QWidget* parent = nullptr);
    void setImage(const QImage& image, const QRect& crop);
    QRect crop() const { return crop_; }
    // Where image point p lies on the widget (for tests that drag the mouse).
    QPoint widgetPoint(QPoint imagePoint) const;

  signals:
    void cropChanged(QRect crop);  // in image pixels; null for the whole image

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QRectF imageArea() const;
    QPoint imagePoint(QPointF widgetPoint) const;

    QImage image_;
    QRect crop_;
    QPoint dragStart_;
    bool dragging_ = false;
};

}  // namespace testolet::editor
