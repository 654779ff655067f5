#include "qt_image_probe.h"

#include <QImage>
#include <QImageReader>
#include <QString>

namespace testolet::check {

std::optional<quiz::PictureSize> QtImageProbe::sizeOf(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    const QImage image = reader.read();  // the whole image: a sound header on broken data fails
    if (image.isNull()) {
        return std::nullopt;
    }
    // The window shows one image pixel on one logical pixel and sizes its picture box so.
    return quiz::PictureSize{image.width(), image.height()};
}

}  // namespace testolet::check
