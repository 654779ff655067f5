#pragma once

#include <QByteArray>
#include <QString>

#include "editor/question.h"

namespace testolet::editor {

// The editor's own file in a set folder: UTF-8 JSON holding each question's parts.
inline const QString kSourceFileName = QStringLiteral("Набор.testolet.json");
// Where the images that questions are made from (figures, screenshots before cropping) are kept.
inline const QString kSourceImageFolder = QStringLiteral("исходники");

// The largest source file the editor reads: a hundred questions take a few hundred KB.
inline constexpr qint64 kLargestSourceBytes = 16 * 1024 * 1024;
// The longest title the editor takes; the trainer's title line shows far less.
inline constexpr int kLongestTitle = 1000;
// The longest text of a question, an option or a file name in a source; a question text that
// fits the picture is a few hundred characters.
inline constexpr int kLongestField = 10000;
// The most questions a source may hold: past the trainer's 100, so that the check can say so.
inline constexpr int kMostSourceQuestions = 1000;

// The JSON of set; the image bytes are not in it, only the names of their files.
QByteArray sourceJson(const SetDraft& set);

// Reads the JSON of a source file without its images. Throws quiz::QuizError BadSource with a
// message naming fileName and the place: the line and column of a syntax error, or the question
// and the field that is missing or wrong.
SetDraft parseSourceJson(const QByteArray& json, const QString& fileName);

}  // namespace testolet::editor
