#include "picture_box.h"

#include <QImageReader>
#include <QPixmap>
#include <utility>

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

std::optional<QString> PictureBox::showPicture(const QString& path, QImage decoded) {
    if (decoded.isNull()) {
        QImageReader reader(path);
        decoded = reader.read();
        if (decoded.isNull()) {
            removePicture();
            setGeometry(designGeometry_);
            return reasonFor(reader.error());
        }
    }
    const QSize size = decoded.size();
    setPixmap(QPixmap::fromImage(std::move(decoded)));
    const int border = 2 * frameWidth();
    resize(size.width() + border, size.height() + border);
    return std::nullopt;
}

void PictureBox::removePicture() {
    clear();
}

bool PictureBox::hasPicture() const {
    return !pixmap().isNull();
}

}  // namespace testolet
