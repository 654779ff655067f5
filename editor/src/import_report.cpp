/*
 * Serves the import of questions from a file. readImportBytes checks and reads the file, and
 * readImportText decodes what it returns, so a missing or oversized file fails alike in both, with
 * a QuizError that names it. nameQuestions then gives the imported questions picture names that
 * suit the set they are to join.
 */
#include "editor/import_report.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "editor/source_file.h"
#include "qt_bridge/qt_text.h"
#include "quiz/text/error.h"
#include "quiz/text/text_codec.h"

namespace testolet::editor {

QString Refusal::text() const {
    return line > 0 ? QStringLiteral("строка %1: %2").arg(line).arg(reason) : reason;
}

QByteArray readImportBytes(const QString& path, qint64 largest) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Throws whatever the kind, so each check below can rely on those above it having passed.
    const auto fail = [&](quiz::ErrorKind kind, const QString& why) {
        throw quiz::QuizError(
            kind, testolet::utf8Text(QStringLiteral("Файл «%1» не прочитан: %2.").arg(name, why)));
    };
    if (!info.exists()) {
        fail(quiz::ErrorKind::FileNotFound, QStringLiteral("его нет"));
    }
    if (!info.isFile()) {
        fail(quiz::ErrorKind::FileUnreadable,
             info.isDir() ? QStringLiteral("это папка") : QStringLiteral("это не файл"));
    }
    if (info.size() > largest) {
        fail(quiz::ErrorKind::FileUnreadable,
             QStringLiteral("он больше %1 МБ").arg(largest / (1024 * 1024)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(quiz::ErrorKind::FileUnreadable, file.error() == QFileDevice::PermissionsError
                                                  ? QStringLiteral("нет прав на чтение")
                                                  : QStringLiteral("система не дала его открыть"));
    }
    // Asks for one byte more than is allowed: if it arrives, the file is over the limit, and the
    // rest need not be read.
    QByteArray bytes = file.read(largest + 1);
    if (bytes.size() > largest) {  // grew while being read
        fail(quiz::ErrorKind::FileUnreadable,
             QStringLiteral("он больше %1 МБ").arg(largest / (1024 * 1024)));
    }
    return bytes;
}

QString readImportText(const QString& path) {
    const QByteArray bytes = readImportBytes(path, kLargestImportBytes);
    return testolet::qtText(
        quiz::decodeText(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

void nameQuestions(QList<QuestionDraft>& questions, const SetDraft& set) {
    // A working copy, so set stays as it is. Each question joins it once named, and
    // freePictureName thus sees the names given earlier in this loop.
    SetDraft named = set;
    for (QuestionDraft& q : questions) {
        q.picture = freePictureName(named);
        if (q.kind == QuestionKind::Picture) {
            const QString suffix = QFileInfo(q.imageFile).suffix().toLower();
            // The source image takes the base name of the picture and keeps its own extension in
            // lower case: "12.png" with "Scan.JPG" gives "12.jpg" in the source folder.
            q.imageFile = kSourceImageFolder + u'/' + QFileInfo(q.picture).completeBaseName() +
                          u'.' + (suffix.isEmpty() ? QStringLiteral("png") : suffix);
        }
        named.questions.push_back(q);
    }
}

}  // namespace testolet::editor
