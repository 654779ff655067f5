/*
 * Opens a set from its folder and saves it back. openSet() reads the editor's source file or,
 * where there is none, imports a handmade question file with its pictures; names taken from either
 * are checked against leaving the folder before the files they name are read. saveSet() first
 * builds the trainer's files and the source files in memory and then passes them to writeFiles()
 * in one list. Failures that stop the work are thrown as exceptions, while single unreadable files
 * are added to the caller's list of problems.
 */
#include "editor/set_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <vector>

#include "editor/image_file.h"
#include "editor/markup.h"
#include "editor/renderer.h"
#include "editor/source_file.h"
#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "quiz/questions/picture_description.h"
#include "quiz/questions/question_file.h"
#include "quiz/questions/question_file_utf8.h"
#include "quiz/questions/question_file_writer.h"
#include "quiz/questions/question_reading.h"
#include "quiz/session/quiz.h"
#include "quiz/storage/folder_files.h"
#include "quiz/storage/folder_name.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace testolet::editor {
namespace {

const QString kQuestionFile = testolet::qtText(quiz::kQuestionFileName);

QString inFolder(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// A name from a file as a message shows it: at most 80 characters.
QString shownName(const QString& name) {
    return name.size() > 80 ? name.left(79) + u'…' : name;
}

// The largest «Коды.txt» read for an import: a hundred questions take a few KB.
constexpr qint64 kLargestQuestionFile = 1024 * 1024;

// A file of the set that a question is made from; empty, with the reason added to problems,
// when it cannot be read, so that one missing figure leaves the rest of the set open.
QByteArray readNamed(const QString& folder, const QString& name, int question,
                     QStringList* problems) {
    try {
        return readFile(inFolder(folder, name), name);
    } catch (const quiz::QuizError& error) {
        // problems may be null; the empty result is then the only trace of the failure.
        if (problems) {
            problems->push_back(QStringLiteral("Вопрос %1 сделан из файла «%2», а он не "
                                               "читается: %3")
                                    .arg(question)
                                    .arg(name, testolet::qtText(error.what())));
        }
        // sourceFiles() skips empty bytes, so a later save does not put an empty file in place of
        // this one.
        return {};
    }
}

// Refuses a name that would read or write outside the folder, naming the question.
void checkName(const QString& folder, const QString& name, int question, const QString& what,
               const QString& fileName, quiz::NameUse use) {
    const auto why =
        quiz::nameOutsideFolder(testolet::fsPath(folder), testolet::utf8Text(name), use);
    if (why) {
        // The texts that contain names from the set go in last and in a single arg() call, so a
        // "%5" inside a name is not taken for a placeholder.
        throw NameOutsideFolder(testolet::utf8Text(
            QStringLiteral("Набор не открыт: в файле «%1» у вопроса %2 %3 «%4», а %5. Имя файла "
                           "набора должно вести к файлу внутри папки набора.")
                .arg(fileName)
                .arg(question)
                .arg(what, shownName(name), testolet::qtText(*why))));
    }
}

// Every name a question is read from or written to.
void checkNames(const QString& folder, const SetDraft& set, const QString& fileName) {
    for (qsizetype i = 0; i < set.questions.size(); ++i) {
        const QuestionDraft& q = set.questions[i];
        // Messages count questions from 1, the list from 0.
        const int n = int(i) + 1;
        // A picture used as it stands is checked here as a file to read, and a picture the editor
        // makes as a file to write. writeFiles() checks the path again for writing before a save.
        const bool read = q.kind == QuestionKind::Picture && q.asIs;
        checkName(folder, q.picture, n, QStringLiteral("картинка"), fileName,
                  read ? quiz::NameUse::Read : quiz::NameUse::Write);
        // The description name is derived from the picture name, yet it is checked by itself,
        // since it is another file that saving may write.
        checkName(folder, descriptionFileName(q.picture), n,
                  QStringLiteral("описание картинки «%1» —").arg(shownName(q.picture)), fileName,
                  quiz::NameUse::Write);
        if (q.kind == QuestionKind::Picture) {
            checkName(folder, q.imageFile, n, QStringLiteral("исходная картинка"), fileName,
                      quiz::NameUse::Read);
        }
        if (!q.figureFile.isEmpty()) {
            checkName(folder, q.figureFile, n, QStringLiteral("рисунок"), fileName,
                      quiz::NameUse::Read);
        }
    }
}

// A picture made from an image of the same name would replace that image on saving: the image
// is kept in the source folder instead.
void keepSourcesApart(SetDraft& set) {
    for (QuestionDraft& q : set.questions) {
        // cleanPath() makes different spellings of one path equal, so "./q01.png" and "q01.png"
        // count as the same file. Only the name changes here; the image bytes already in memory go
        // to the new place with the next save.
        if (q.kind == QuestionKind::Picture && !q.asIs &&
            QDir::cleanPath(q.imageFile) == QDir::cleanPath(q.picture)) {
            q.imageFile = kSourceImageFolder + u'/' + QFileInfo(q.picture).fileName();
        }
    }
}

SetDraft importHandMade(const QString& folder, TitleReading title, QStringList* problems) {
    const QByteArray bytes =
        readFile(inFolder(folder, kQuestionFile), kQuestionFile, kLargestQuestionFile);
    const std::string_view text(bytes.constData(), bytes.size());
    const quiz::QuestionReading reading = quiz::readQuestionFile(text, quiz::ReadingExtent::Whole);
    // An unquoted comma in the title is the one fault that can be accepted, and only when it is
    // alone and the caller asked for WholeFirstLine.
    const bool commaOnly = reading.faults.size() == 1 &&
                           reading.faults[0].kind == quiz::FileFaultKind::UnquotedCommaInTitle;
    if (!reading.faults.empty() && !(commaOnly && title == TitleReading::WholeFirstLine)) {
        try {
            // The reading above collects faults without throwing. The strict parser is run on the
            // same text just for its exception, which carries the message; its result is dropped.
            quiz::parseQuestionFile(text, quiz::kQuestionFileName);
        } catch (const quiz::QuizError& error) {
            if (commaOnly) {
                // The title read so far travels with the error, so that the caller can show it,
                // ask, and call openSet() again with WholeFirstLine, which then passes the
                // condition above.
                throw TitleWithComma(error.what(), testolet::qtText(reading.title));
            }
            throw;
        }
    }
    SetDraft set;
    set.title = testolet::qtText(reading.title);
    for (const quiz::Question& fq : reading.questions) {
        QuestionDraft q;
        q.kind = QuestionKind::Picture;
        q.picture = testolet::qtText(fq.pictureFile);
        // A handmade set has no separate source image: the picture is both the source and the
        // result, which asIs records.
        q.imageFile = q.picture;
        q.asIs = true;
        q.right = fq.rightAnswer;
        set.questions.push_back(q);
    }
    // This must come before the loop below, which opens files by these names.
    checkNames(folder, set, kQuestionFile);
    for (QuestionDraft& q : set.questions) {
        try {
            // On failure imageBytes stays empty and the question stays in the set, so one bad
            // picture does not stop the import.
            q.imageBytes = readFile(inFolder(folder, q.picture), q.picture);
        } catch (const quiz::QuizError& error) {
            // a missing picture stays a problem of the list
            if (problems && error.kind() != quiz::ErrorKind::FileNotFound) {
                problems->push_back(testolet::qtText(error.what()));
            }
        }
        // Its description, read by the trainer's rule; one cut short stays in its file.
        const quiz::PictureDescription description =
            quiz::readPictureDescription(testolet::fsPath(inFolder(folder, q.picture)));
        if (description.status == quiz::PictureDescription::Status::Read && !description.cut) {
            q.description = testolet::qtText(description.text);
        }
    }
    return set;
}

QString plainText(const QString& markup) {
    return toPlainText(parseMarkup(markup));
}

// The typed question in words, for a screen reader: the text, then each option with its label.
QByteArray descriptionOf(const QuestionDraft& q, LabelStyle labels) {
    QString text = plainText(q.text) + u'\n';
    // options must hold at least four entries; an empty option still gets its line with the label.
    for (int k = 0; k < 4; ++k) {
        text += optionLabel(labels, k) + QStringLiteral(") ") + plainText(q.options[k]) + u'\n';
    }
    return text.toUtf8();
}

}  // namespace

// A folder without a source file is either imported from its question file or, without that too,
// opened as a new empty set; title matters only for the import. A source that exists but cannot be
// read throws instead of falling back to the question file, which leaves that choice to the
// caller.
SetDraft openSet(const QString& folder, QStringList* problems, TitleReading title) {
    if (!QFileInfo(folder).isDir()) {
        throw quiz::QuizError(quiz::ErrorKind::FileNotFound,
                              testolet::utf8Text(QStringLiteral("Набор не открыт: папки «%1» нет.")
                                                     .arg(QDir::toNativeSeparators(folder))));
    }
    const QString source = inFolder(folder, kSourceFileName);
    // A link whose target is gone counts as a source here. By exists() alone the folder would pass
    // for one without a source, and the set would be imported or started anew without a word.
    if (!QFileInfo::exists(source) && !QFileInfo(source).isSymLink()) {
        if (!QFileInfo::exists(inFolder(folder, kQuestionFile))) {
            return SetDraft{QStringLiteral("Новый тест"), LabelStyle::Letters, {}};
        }
        return importHandMade(folder, title, problems);
    }
    QByteArray json;
    try {
        json = readFile(source, kSourceFileName, kLargestSourceBytes);
    } catch (const quiz::QuizError& error) {
        // Whatever kept the file from being read, the caller gets the single kind BadSource.
        // Errors of parseSourceJson() below are outside this try and pass through unchanged.
        throw quiz::QuizError(
            quiz::ErrorKind::BadSource,
            testolet::utf8Text(
                QStringLiteral("Набор не открыт: %1").arg(testolet::qtText(error.what()))));
    }
    SetDraft set = parseSourceJson(json, kSourceFileName);
    // Names in the source file may have been edited by hand, so they are checked before the loop
    // reads from them.
    checkNames(folder, set, kSourceFileName);
    for (qsizetype i = 0; i < set.questions.size(); ++i) {
        QuestionDraft& q = set.questions[i];
        if (!q.figureFile.isEmpty()) {
            q.figureBytes = readNamed(folder, q.figureFile, int(i) + 1, problems);
        }
        if (q.kind == QuestionKind::Picture) {
            q.imageBytes = readNamed(folder, q.imageFile, int(i) + 1, problems);
        }
    }
    // This has to follow the reading above: the images still lie under their old names, and a
    // renamed imageFile would point to a file that does not exist until the next save.
    keepSourcesApart(set);
    return set;
}

// The time is written with hyphens, 14:05:09 as 14-05-09, because Windows allows no colon in a
// file name.
QString damagedSourceName(const QDateTime& when) {
    return QStringLiteral("Набор.testolet (повреждён %1).json")
        .arg(when.toString(QStringLiteral("dd.MM.yyyy HH-mm-ss")));
}

// The damaged file is moved aside, not copied, so the next openSet() finds no source and goes on
// to the question file. The new name is returned for the caller to show.
QString keepDamagedSource(const QString& folder) {
    const QString name = damagedSourceName(QDateTime::currentDateTime());
    // QFile::rename() does not overwrite: it also fails when a file of the new name already
    // exists.
    if (!QFile::rename(inFolder(folder, kSourceFileName), inFolder(folder, name))) {
        throw quiz::QuizError(
            quiz::ErrorKind::FileNotWritable,
            testolet::utf8Text(QStringLiteral("Файл «%1» не переименован в «%2»: в папку «%3» "
                                              "нельзя записывать.")
                                   .arg(kSourceFileName, name, QDir::toNativeSeparators(folder))));
    }
    return name;
}

QList<FileToWrite> trainerFiles(const SetDraft& set) {
    // The length is counted in UTF-16 units, as QString does; a title of exactly kLongestTitle
    // passes. The check comes before any picture is rendered.
    if (set.title.size() > kLongestTitle) {
        throw quiz::QuizError(
            quiz::ErrorKind::BadQuestionFile,
            testolet::utf8Text(QStringLiteral("Набор не сохранён: название теста длиной %1 "
                                              "символов, а оно может быть не длиннее %2.")
                                   .arg(set.title.size())
                                   .arg(kLongestTitle)));
    }
    quiz::QuestionSet file;
    file.title = testolet::utf8Text(set.title);
    for (const QuestionDraft& q : set.questions) {
        file.questions.push_back(
            {testolet::utf8Text(q.picture), static_cast<std::int16_t>(q.right), 0});
    }
    QList<FileToWrite> files;
    // This entry has to be the first in the list, because takeFirst() below picks it out by
    // position to move it to the end.
    files.push_back(
        {kQuestionFile, testolet::qtBytes(quiz::formatQuestionFileInAnyEncoding(file))});
    for (const QuestionDraft& q : set.questions) {
        files.push_back({q.picture, pictureFileBytes(q, renderQuestion(q, set.labels))});
        const QByteArray description = descriptionFile(q, set.labels);
        // Empty bytes mean that the question has no description, and then no file is listed for
        // it.
        if (!description.isEmpty()) {
            files.push_back({descriptionFileName(q.picture), description});
        }
    }
    // «Коды.txt» last: it names the pictures, so it goes into place after them.
    files.push_back(files.takeFirst());
    return files;
}

// A typed question is described from its own text and options, whatever its description field
// holds. A picture question uses that field, trimmed and closed with one line break: "  Круг "
// becomes "Круг" and a newline. A field of blanks alone gives empty bytes.
QByteArray descriptionFile(const QuestionDraft& q, LabelStyle labels) {
    if (q.kind == QuestionKind::Typed) {
        return descriptionOf(q, labels);
    }
    return q.description.trimmed().isEmpty() ? QByteArray()
                                             : q.description.trimmed().toUtf8() + '\n';
}

QList<FileToWrite> sourceFiles(const SetDraft& set) {
    QList<FileToWrite> files;
    for (const QuestionDraft& q : set.questions) {
        // A figure or an image that could not be read is not written as an empty file.
        if (!q.figureFile.isEmpty() && !q.figureBytes.isEmpty()) {
            files.push_back({q.figureFile, q.figureBytes});
        }
        // A picture used as it stands needs no source copy, since trainerFiles() already lists it
        // under its picture name.
        if (q.kind == QuestionKind::Picture && !q.asIs && !q.imageBytes.isEmpty()) {
            files.push_back({q.imageFile, q.imageBytes});
        }
    }
    // The source JSON closes the list, after the images it names.
    files.push_back({kSourceFileName, sourceJson(set)});
    return files;
}

QString writeFiles(const QString& folder, const QList<FileToWrite>& files) {
    std::vector<quiz::FolderFile> written;
    for (const FileToWrite& f : files) {
        // The two fixed file names are the editor's own constants and skip the check; the other
        // paths are built from names in the set. The loop finishes before anything is written, so
        // one refused name stops the save with the folder unchanged.
        const auto why =
            f.path == kQuestionFile || f.path == kSourceFileName
                ? std::nullopt
                : quiz::nameOutsideFolder(testolet::fsPath(folder), testolet::utf8Text(f.path),
                                          quiz::NameUse::Write);
        if (why) {
            throw quiz::QuizError(
                quiz::ErrorKind::FileNotWritable,
                testolet::utf8Text(QStringLiteral("Набор не сохранён: файл «%1» не записан, потому "
                                                  "что %2. Прежние файлы набора не тронуты.")
                                       .arg(shownName(f.path), testolet::qtText(*why))));
        }
        written.push_back({testolet::utf8Text(f.path), testolet::byteString(f.bytes)});
    }
    try {
        // The files go over in a single call with one time stamp, and the text it returns is
        // passed on to the caller.
        const std::string kept = quiz::replaceFolderFiles(
            testolet::fsPath(folder), written,
            testolet::utf8Text(
                QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH-mm-ss"))));
        return testolet::qtText(kept);
    } catch (const quiz::QuizError& error) {
        // The kind of the error is kept and only the message grows. Its last sentence tells the
        // user that the former files are untouched, so replaceFolderFiles() must hold to that
        // whenever it throws.
        throw quiz::QuizError(
            error.kind(),
            testolet::utf8Text(QStringLiteral("Набор не сохранён: %1 Прежние файлы набора не "
                                              "тронуты.")
                                   .arg(testolet::qtText(error.what()))));
    }
}

QString saveSet(const QString& folder, const SetDraft& set) {
    // Both lists are complete before writeFiles() starts, so a title that is too long or a failed
    // rendering throws while the folder is still as it was. The order is pictures with their
    // descriptions, the question file, source images and then the source JSON.
    QList<FileToWrite> files = trainerFiles(set);
    files += sourceFiles(set);
    return writeFiles(folder, files);
}

}  // namespace testolet::editor
