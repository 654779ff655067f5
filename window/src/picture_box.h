#pragma once

#include <QLabel>
#include <QString>
#include <optional>

namespace testolet {

// A picture box: a bordered area with a background colour that takes the size of the picture
// shown in it (plus its border), keeping its top-left corner. It takes the keyboard focus.
class PictureBox : public QLabel {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent);

    // Loads and shows the image file; on failure shows no picture and returns the reason, in
    // Russian.
    std::optional<QString> showPicture(const QString& path);
    void removePicture();
    bool hasPicture() const;
};

}  // namespace testolet
