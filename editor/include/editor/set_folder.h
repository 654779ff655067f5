#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>

#include "editor/question.h"
#include "quiz/text/error.h"

namespace testolet::editor {

// How line 1 of a hand-made «Коды.txt» is read: as the trainer reads it, or whole as the title,
// commas included (an old file whose title has an unquoted comma).
enum class TitleReading { AsTrainer, WholeFirstLine };

// Thrown for a «Коды.txt» that reads right only with its whole line 1 as the title.
class TitleWithComma : public quiz::QuizError {
  public:
    TitleWithComma(const std::string& message, QString wholeLine)
        : quiz::QuizError(quiz::ErrorKind::BadQuestionFile, message),
          wholeLine_(std::move(wholeLine)) {}
    const QString& wholeLine() const { return wholeLine_; }

  private:
    QString wholeLine_;
};

// Thrown for a source or «Коды.txt» that names a file outside the folder or one of its own.
class NameOutsideFolder : public quiz::QuizError {
  public:
    explicit NameOutsideFolder(const std::string& message)
        : quiz::QuizError(quiz::ErrorKind::BadSource, message) {}
};

// Opens the set in folder: from its source file (with the images it names), or, without one,
// imports a hand-made set from «Коды.txt»: its title, and each picture used as it stands. A
// folder with neither holds a new, empty set. Every name of a file must stay inside the folder
// (quiz/storage/folder_name.h); a source that names one outside is refused. An image or figure that
// cannot be read leaves its question without it, and problems (when given) gets why.
// Throws quiz::QuizError with a Russian message naming the file and the place: BadSource for a
// source that cannot be read, NameOutsideFolder, TitleWithComma, or what the core says of
// «Коды.txt».
SetDraft openSet(const QString& folder, QStringList* problems = nullptr,
                 TitleReading title = TitleReading::AsTrainer);

// Moves a source file that cannot be read aside, under a name with the moment in it; returns
// that name. Throws quiz::QuizError FileNotWritable.
QString keepDamagedSource(const QString& folder);

// One file to write, relative to the set folder.
struct FileToWrite {
    QString path;
    QByteArray bytes;
};

// What the trainer reads: one picture a question, the description of each typed question's
// picture, and «Коды.txt» (through the core's writer). Throws quiz::QuizError for a set that
// cannot be written as it is (no title character in Windows-1251, an answer not chosen, a
// damaged image).
QList<FileToWrite> trainerFiles(const SetDraft& set);

// The description a save writes beside the question's picture: a typed question's text and
// options, or the words given to a picture; empty when it writes none.
QByteArray descriptionFile(const QuestionDraft& question, LabelStyle labels);

// What the editor reads back: the source file and the images the questions are made from.
QList<FileToWrite> sourceFiles(const SetDraft& set);

// Writes every file beside its place first, never through a link, and renames them into place
// only when all are written, so that a failure (no write access, a full disk) leaves the folder
// as it was. A file that already holds the same bytes is left untouched; every file replaced is
// kept in «Прежние версии/ДД.ММ.ГГГГ ЧЧ-ММ-СС» first. Returns that folder relative to folder,
// empty when nothing was replaced. Throws quiz::QuizError FileNotWritable.
QString writeFiles(const QString& folder, const QList<FileToWrite>& files);

// Both of the above: the whole set.
QString saveSet(const QString& folder, const SetDraft& set);

}  // namespace testolet::editor
