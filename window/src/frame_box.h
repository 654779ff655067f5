#pragma once

#include <QGroupBox>

namespace testolet {

// A frame around a group of controls: an etched rectangle in the frame's background colour with
// the caption set into its top edge, in the caption colour, enabled or not.
class FrameBox : public QGroupBox {
    Q_OBJECT
  public:
    FrameBox(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace testolet
