#include "picture_box.h"

#include <QImageReader>
#include <QPixmap>

namespace testolet {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::optional<QString> PictureBox::showPicture(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        removePicture();
        return reader.errorString();
    }
    setPixmap(QPixmap::fromImage(image));
    const int border = 2 * frameWidth();
    resize(image.width() + border, image.height() + border);
    return std::nullopt;
}

void PictureBox::removePicture() {
    clear();
}

bool PictureBox::hasPicture() const {
    return !pixmap().isNull();
}

}  // namespace testolet
