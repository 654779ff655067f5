#pragma once

#include <QImage>
#include <QLabel>
#include <QRect>
#include <QString>
#include <optional>

namespace testolet {

// A picture box: a bordered area with a background colour that takes the size of the picture
// shown in it (plus its border), keeping its top-left corner. It takes the keyboard focus.
class PictureBox : public QLabel {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent);

    // Where the box stands and how large it is while it shows no picture of its own.
    void setDesignGeometry(const QRect& geometry);

    // Loads and shows the image file; on failure returns the reason, in Russian, and shows no
    // picture at the design geometry, so that no earlier large picture covers other controls.
    // A picture already decoded from the file is shown without reading the file again.
    std::optional<QString> showPicture(const QString& path, QImage decoded = {});
    void removePicture();
    bool hasPicture() const;

  private:
    QRect designGeometry_;
};

}  // namespace testolet
