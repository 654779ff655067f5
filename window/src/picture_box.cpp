#include "picture_box.h"

#include <filesystem>
#include <system_error>

#include <QImageReader>
#include <QPixmap>
#include <QThreadPool>
#include <utility>

#include "qt_bridge/qt_path.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"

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

// Giving back the memory of a photo's pixels takes milliseconds; the thread that draws the window
// leaves that to a worker thread when the picture is large.
void releaseElsewhere(QImage image) {
    constexpr qsizetype kLarge = 4 * 1024 * 1024;
    if (image.sizeInBytes() < kLarge) {
        return;  // small enough to be given back at once
    }
    QThreadPool::globalInstance()->start(
        [image = std::move(image)]() mutable { image = QImage(); });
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
        // A FIFO or a device would keep the image reader waiting for good: only a regular file
        // is handed to it. A folder keeps the reader's own «файл не найден».
        const std::filesystem::path file = fsPath(path);
        std::error_code error;
        if (!std::filesystem::is_directory(file, error) &&
            !quiz::notRegularFileReason(file).empty()) {
            removePicture();
            setGeometry(designGeometry_);
            return reasonFor(QImageReader::DeviceError);
        }
        QImageReader reader(path);
        decoded = reader.read();
        if (decoded.isNull()) {
            removePicture();
            setGeometry(designGeometry_);
            return reasonFor(reader.error());
        }
    }
    const QSize size = decoded.size();
    QImage previous = pixmap().toImage();  // shares the pixels of the picture shown until now
    setPixmap(QPixmap::fromImage(std::move(decoded)));
    releaseElsewhere(std::move(previous));
    const int border = 2 * frameWidth();
    resize(size.width() + border, size.height() + border);
    return std::nullopt;
}

void PictureBox::removePicture() {
    QImage previous = pixmap().toImage();
    clear();
    releaseElsewhere(std::move(previous));
}

bool PictureBox::hasPicture() const {
    return !pixmap().isNull();
}

}  // namespace testolet
