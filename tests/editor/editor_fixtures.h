/*
 * Saves and loads whole files, draws and encodes small pictures, and feeds keystrokes to a widget,
 * so that tests can build their input on disk or in memory without stored samples.
 */
#pragma once

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include "editor/image_file.h"

namespace testolet::editor::testing {

// A file that cannot be opened gives the same empty array as an empty file.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as failure too, and qFatal ends the whole test program.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// A picture with a dark frame and a diagonal, so that cropping and scaling show.
inline QImage testImage(int width, int height, QColor fill = QColor(0x40, 0x80, 0xc0)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    for (int x = 0; x < width; ++x) {
        image.setPixel(x, 0, 0xff000000);
        // White goes on after the dark row and wins where they meet: at 300 by 200, x = 1 gives
        // row 0 and x = 150 gives row 100.
        image.setPixel(x, std::min(height - 1, x * height / width), 0xffffffff);
    }
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Types text as key presses, one character each; QTest::keyClicks takes Latin letters only.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The key code says nothing here, so the widget has to take the character from the event's
        // text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace testolet::editor::testing
