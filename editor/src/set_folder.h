#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "question.h"

namespace editor {

// Opens the set in folder: from its source file (with the images it names), or, without one,
// imports a hand-made set from «Коды.txt»: its title, and each picture used as it stands. A
// folder with neither holds a new, empty set.
// Throws quiz::QuizError with a Russian message naming the file and the place.
QuestionSet openSet(const QString& folder);

// One file to write, relative to the set folder.
struct FileToWrite {
    QString path;
    QByteArray bytes;
};

// What the trainer reads: one picture a question, the description of each typed question's
// picture, and «Коды.txt» (through the core's writer). Throws quiz::QuizError for a set that
// cannot be written as it is (no title character in Windows-1251, an answer not chosen, a
// damaged image).
QList<FileToWrite> trainerFiles(const QuestionSet& set);

// What the editor reads back: the source file and the images the questions are made from.
QList<FileToWrite> sourceFiles(const QuestionSet& set);

// Writes every file beside its place first and renames them into place only when all are
// written, so that a failure (no write access, a full disk) leaves the folder as it was. A file
// that already holds the same bytes is left untouched. Throws quiz::QuizError FileNotWritable.
void writeFiles(const QString& folder, const QList<FileToWrite>& files);

// Both of the above: the whole set.
void saveSet(const QString& folder, const QuestionSet& set);

}  // namespace editor
