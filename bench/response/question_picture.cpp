/*
 * Paints a made-up exam question into an image, roughens each pixel with noise and saves the
 * result as PNG. The layout is measured in twelfths of the height, so it scales with the requested
 * size, and the noise comes last so that it covers the drawing too.
 */
#include "question_picture.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <stdexcept>

namespace testolet::bench {
namespace {

void addGrain(QImage& image) {
    // The fixed seed gives the same grain for the same size on every run.
    QRandomGenerator grain(20241219);
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs four bytes a pixel, which Format_RGB32 guarantees.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // bounded(9) yields 0 to 8, so the shift is -4 to 4. All three channels take the same
            // shift, and qBound stops black from wrapping below 0.
            const int shift = static_cast<int>(grain.bounded(9)) - 4;
            const QRgb pixel = line[x];
            line[x] =
                qRgb(qBound(0, qRed(pixel) + shift, 255), qBound(0, qGreen(pixel) + shift, 255),
                     qBound(0, qBlue(pixel) + shift, 255));
        }
    }
}

}  // namespace

qint64 writeQuestionPicture(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xFA, 0xF8, 0xF0));
    {
        // The painter must be gone before the pixels are changed and saved, hence the block.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // A height of 257 gives a unit of 21 and a font of 14 pixels; the height must be at least
        // 24 for the font size to stay above 0.
        const int unit = size.height() / 12;
        QFont font("Liberation Sans");
        font.setPixelSize(unit * 2 / 3);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QString lines[] = {
            QString::fromUtf8("Брусок массой 2 кг скользит по горизонтальной поверхности."),
            QString::fromUtf8("Коэффициент трения 0,3. Чему равна сила трения?"),
        };
        painter.drawText(unit, unit, lines[0]);
        painter.drawText(unit, 2 * unit, lines[1]);
        painter.setPen(QPen(Qt::darkBlue, qMax(1, unit / 10)));
        painter.drawRect(QRect(unit, 3 * unit, size.width() / 3, 4 * unit));
        painter.drawLine(unit, 7 * unit, size.width() / 2, 7 * unit);
        painter.drawEllipse(QPoint(size.width() * 2 / 3, 5 * unit), 2 * unit, 2 * unit);
        painter.setPen(Qt::black);
        for (int option = 1; option <= 4; ++option) {
            painter.drawText((option - 1) * size.width() / 4 + unit, 10 * unit,
                             QString::fromUtf8("%1) %2 Н").arg(option).arg(option * 3));
        }
    }
    addGrain(image);
    if (!image.save(path, "PNG")) {
        throw std::runtime_error("cannot save " + path.toStdString());
    }
    return QFileInfo(path).size();
}

}  // namespace testolet::bench
