/*
 * Turns the bytes of an image into a QImage and a QImage back into bytes. decodeImage reports what
 * it cannot use as a QuizError that names the picture and says what is wrong with it. pngBytes and
 * imageBytesFor differ in how the format is chosen and share encode, while readFile fetches a
 * file's bytes up to a given size.
 */
#include "editor/image_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "quiz/storage/folder_files.h"
#include "quiz/text/error.h"

namespace testolet::editor {
namespace {

// Does not return, so the code after each call can count on the failed condition being ruled out.
[[noreturn]] void badImage(const QString& name, const QString& what) {
    throw quiz::QuizError(quiz::ErrorKind::BadImage,
                          testolet::utf8Text(QStringLiteral("Картинка «%1» %2").arg(name, what)));
}

}  // namespace

QImage decodeImage(const QByteArray& bytes, const QString& name) {
    if (bytes.isEmpty()) {
        badImage(name, QStringLiteral("пуста: в файле нет ни байта."));
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(0);  // the size test below says what is too large
    if (!reader.canRead()) {
        badImage(name, QStringLiteral("не читается: это не картинка или её формат не "
                                      "поддерживается (подходят PNG, JPEG, BMP, GIF)."));
    }
    const QSize size = reader.size();
    // Tested before read(), which is what allocates the pixels. The product is taken in qint64
    // because 50000 × 50000 is 2.5 billion, more than a 32-bit int holds.
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestImagePixels) {
        badImage(name, QStringLiteral("слишком велика: %1 × %2 пикселей, а редактор берёт не "
                                      "больше 40 миллионов пикселей. Уменьшите её или вырежьте "
                                      "нужную часть в другой программе.")
                           .arg(size.width())
                           .arg(size.height()));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        // Qt says why only in English: the kind of failure is said here.
        badImage(name, reader.error() == QImageReader::UnsupportedFormatError
                           ? QStringLiteral("не читается: её формат не поддерживается (подходят "
                                            "PNG, JPEG, BMP, GIF).")
                           : QStringLiteral("повреждена и не читается: данные картинки "
                                            "обрываются или испорчены."));
    }
    return image;
}

QByteArray readFile(const QString& path, const QString& name, qint64 cap) {
    return testolet::qtBytes(quiz::readCappedFile(testolet::fsPath(path), testolet::utf8Text(name),
                                                  std::uintmax_t(cap)));
}

namespace {

QByteArray encode(const QImage& source, const char* format) {
    // A copy, so the setters below leave the caller's image as it was.
    QImage image = source;
    // 3780 × 0.0254 is about 96 dots per inch; it replaces whatever resolution the source carried.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.setText(QString(), QString());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(95);  // text on a screenshot stays sharp
        // JPEG has no alpha channel, so the image is brought to a format without one first.
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    writer.write(image);
    return bytes;
}

}  // namespace

QByteArray pngBytes(const QImage& image) {
    return encode(image, "png");
}

QByteArray imageBytesFor(const QImage& image, const QString& fileName) {
    // The extension decides the format, in either case of letters: "a.JPG" gives JPEG, "a.bmp"
    // gives BMP, and a name without an extension gives PNG.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg") {
        return encode(image, "jpeg");
    }
    return encode(image, suffix == u"bmp" ? "bmp" : "png");
}

}  // namespace testolet::editor
