/*
 * Builds the input files of a test inside a temporary folder and reads the journal back. Texts are
 * assembled in UTF-8, turned into Windows-1251 bytes and written in binary mode, so the CR LF put
 * in by hand reaches the disk unchanged. One method resolves names against the folder, and the
 * writers and the journal reader share it.
 */
#include "question_folder.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include "qt_bridge/qt_path.h"
#include "quiz/text/text_codec.h"

namespace testolet::testing {
namespace {

QByteArray windows1251(const std::string& utf8) {
    const quiz::Windows1251Result encoded = quiz::encodeWindows1251(utf8);
    return QByteArray::fromStdString(encoded.bytes);
}

}  // namespace

QuestionFolder::QuestionFolder() = default;

std::filesystem::path QuestionFolder::path() const {
    return dir_.path();
}

QString QuestionFolder::file(const QString& name) const {
    return QDir(testolet::qtPath(dir_.path())).filePath(name);
}

void QuestionFolder::writeQuestions(const std::string& title,
                                    const std::vector<QuestionLine>& questions) {
    std::string text = "\"" + title + "\"\r\n";
    for (const QuestionLine& question : questions) {
        text += question.picture + "," + std::to_string(question.rightAnswer) + "\r\n";
    }
    writeBytes(QStringLiteral("Коды.txt"), windows1251(text));
}

void QuestionFolder::writePicture(const QString& name, QSize size, const char* format) {
    // A new QImage holds uninitialised pixels, so the fill is needed to give the same picture on
    // each run.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    image.save(file(name), format);
}

void QuestionFolder::writeBytes(const QString& name, const QByteArray& bytes) {
    QFile out(file(name));
    // Truncating lets a test write the same name twice; the later content replaces the earlier.
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(bytes);
}

void QuestionFolder::writeJournal(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += "\"" + entry + "\"\r\n";
    }
    writeBytes(QStringLiteral("Результаты.txt"), windows1251(text));
}

QString QuestionFolder::journalPath() const {
    return file(QStringLiteral("Результаты.txt"));
}

std::string QuestionFolder::journalText() const {
    QFile in(journalPath());
    if (!in.open(QIODevice::ReadOnly)) {
        // An existing but empty journal gives an empty string, so a test can tell it from a
        // missing one.
        return "(none)";
    }
    return quiz::decodeWindows1251(in.readAll().toStdString());
}

}  // namespace testolet::testing
