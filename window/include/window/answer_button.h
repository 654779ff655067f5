#pragma once

#include <QColor>
#include <QLabel>

namespace testolet {

// An answer button: a label with a border, a background colour and a centred caption that
// reports a click and every movement of the pointer over it, with its answer number.
// It never takes the keyboard focus. A disabled button (inside a disabled frame) receives no
// mouse events at all, and it is drawn exactly as an enabled one: same background, black caption.
class AnswerButton : public QLabel {
    Q_OBJECT
  public:
    AnswerButton(int index, QWidget* parent);

    int index() const { return index_; }
    void setBackground(const QColor& colour);
    QColor background() const { return background_; }

  signals:
    void clicked(int index);
    void hovered(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    int index_;
    QColor background_;
    bool pressed_ = false;
};

}  // namespace testolet
