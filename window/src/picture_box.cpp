#include "picture_box.h"

#include <QImageReader>
#include <QPixmap>

#include "quiz/file_path.h"
#include "quiz/text_file.h"

namespace testolet {
namespace {

QString reasonFor(QImageReader::ImageReaderError error) {
    switch (error) {
        case QImageReader::FileNotFoundError:
            return QStringLiteral("файл не найден");
        case QImageReader::DeviceError:
            return QStringLiteral("файл не удаётся прочитать");
        case QImageReader::UnsupportedFormatError:
            return QStringLiteral("это не рисунок или его формат не поддерживается");
        case QImageReader::InvalidDataError:
            return QStringLiteral("рисунок повреждён");
        case QImageReader::UnknownError:
            break;
    }
    return QStringLiteral("рисунок не удаётся прочитать");
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureBox::setDesignGeometry(const QRect& geometry) {
    designGeometry_ = geometry;
}

std::optional<QString> PictureBox::showPicture(const QString& path) {
    // A FIFO or a device would keep the image reader waiting for good: only a regular file is
    // handed to it.
    if (!quiz::notRegularFileReason(quiz::pathOf(path.toStdString())).empty()) {
        removePicture();
        setGeometry(designGeometry_);
        return reasonFor(QImageReader::DeviceError);
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        removePicture();
        setGeometry(designGeometry_);
        return reasonFor(reader.error());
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
