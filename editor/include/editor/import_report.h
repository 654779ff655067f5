#pragma once

#include <QList>
#include <QString>

#include "editor/question.h"

namespace testolet::editor {

// A question of an imported file that was not taken, and why (Russian).
struct Refusal {
    int line = 0;  // where the question starts in the file, from 1; 0 for a whole file
    QString reason;
    QString text() const;  // "строка 12: …"

    bool operator==(const Refusal&) const = default;
};

// What an import gives: the questions it took, in the file's order, and those it left out.
struct ImportResult {
    QList<QuestionDraft> questions;
    QList<Refusal> refused;
};

// The largest file an import reads: far above any set a teacher types, far below what would
// take the editor's memory.
inline constexpr qint64 kLargestImportBytes = 8 * 1024 * 1024;

// The bytes of a file the teacher chose to import, at most largest of them. Throws
// quiz::QuizError naming the file: missing, unreadable, not a regular file or too large.
QByteArray readImportBytes(const QString& path, qint64 largest);

// The text of a file of the teacher's to import: UTF-8 (a byte-order mark dropped) or
// Windows-1251, as the trainer reads «Коды.txt». Throws quiz::QuizError naming the file:
// missing, unreadable, not a regular file or larger than kLargestImportBytes.
QString readImportText(const QString& path);

// Gives each question the next picture name that neither set nor an earlier one of them uses;
// a question from a picture gets its image file under that name in the sources' folder, with
// the extension its imageFile has ("снимок.jpg" → "исходники/q07.jpg").
void nameQuestions(QList<QuestionDraft>& questions, const SetDraft& set);

}  // namespace testolet::editor
