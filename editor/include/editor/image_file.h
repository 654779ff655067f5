#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace testolet::editor {

// The largest image the editor takes: 40 million pixels (a page scanned at 600 dpi is 35
// million); a larger one would take gigabytes to decode and crop.
inline constexpr qint64 kLargestImagePixels = 40'000'000;
// And the largest image file: 40 million pixels as an uncompressed BMP take 120 MB.
inline constexpr qint64 kLargestImageBytes = 128 * 1024 * 1024;

// Decodes the bytes of an image file. Throws quiz::QuizError BadImage with a Russian message
// naming `name`: not an image, damaged, or too large.
QImage decodeImage(const QByteArray& bytes, const QString& name);

// The bytes of a regular file of at most cap bytes, or QuizError FileNotFound / FileUnreadable
// naming it: not there, a folder, «… не обычный файл» (a FIFO or device, never waited for),
// larger than cap.
QByteArray readFile(const QString& path, const QString& name, qint64 cap = kLargestImageBytes);

// A PNG of image at 96 dots per inch (one picture pixel is one screen pixel); the same image
// gives the same bytes.
QByteArray pngBytes(const QImage& image);

// The image in the format that the file name's extension says (JPEG, BMP), PNG otherwise, so
// that a cropped "q2.jpg" is still a JPEG file.
QByteArray imageBytesFor(const QImage& image, const QString& fileName);

}  // namespace testolet::editor
