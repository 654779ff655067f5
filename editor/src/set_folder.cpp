#include "set_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <memory>
#include <vector>

#include "image_file.h"
#include "markup.h"
#include "quiz/error.h"
#include "quiz/file_path.h"
#include "quiz/picture_description.h"
#include "quiz/question_file.h"
#include "quiz/question_file_writer.h"
#include "quiz/quiz.h"
#include "renderer.h"
#include "source_file.h"

namespace editor {
namespace {

const QString kQuestionFile = QString::fromStdString(quiz::kQuestionFileName);

QString inFolder(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

QByteArray readNamed(const QString& folder, const QString& name, int question) {
    try {
        return readFile(inFolder(folder, name), name);
    } catch (const quiz::QuizError& error) {
        throw quiz::QuizError(error.kind(), QStringLiteral("Набор не открыт: вопрос %1 сделан из "
                                                           "файла «%2», а он не читается. %3")
                                                .arg(question)
                                                .arg(name, QString::fromStdString(error.what()))
                                                .toStdString());
    }
}

QuestionSet importHandMade(const QString& folder) {
    const QByteArray bytes = readFile(inFolder(folder, kQuestionFile), kQuestionFile);
    const quiz::QuestionSet file = quiz::parseQuestionFile(
        std::string_view(bytes.constData(), bytes.size()), quiz::kQuestionFileName);
    QuestionSet set;
    set.title = QString::fromStdString(file.title);
    for (const quiz::Question& fq : file.questions) {
        Question q;
        q.kind = QuestionKind::Picture;
        q.picture = QString::fromStdString(fq.pictureFile);
        q.imageFile = q.picture;
        q.asIs = true;
        q.right = fq.rightAnswer;
        QFile picture(inFolder(folder, q.picture));
        if (picture.open(QIODevice::ReadOnly)) {
            q.imageBytes = picture.readAll();  // a missing picture stays a problem of the list
        }
        // Its description, read by the trainer's rule; one cut short stays in its file.
        const quiz::PictureDescription description =
            quiz::readPictureDescription(quiz::pathOf(inFolder(folder, q.picture).toStdString()));
        if (description.status == quiz::PictureDescription::Status::Read && !description.cut) {
            q.description = QString::fromStdString(description.text);
        }
        set.questions.push_back(q);
    }
    return set;
}

QString plainText(const QString& markup) {
    return toPlainText(parseMarkup(markup));
}

// The typed question in words, for a screen reader: the text, then each option with its label.
QByteArray descriptionOf(const Question& q, LabelStyle labels) {
    QString text = plainText(q.text) + u'\n';
    for (int k = 0; k < 4; ++k) {
        text += optionLabel(labels, k) + QStringLiteral(") ") + plainText(q.options[k]) + u'\n';
    }
    return text.toUtf8();
}

[[noreturn]] void notWritten(const QString& folder, const QString& name, const QFileDevice& file) {
    QString reason;
    switch (file.error()) {
        case QFileDevice::OpenError:
            reason =
                QStringLiteral("в папку нельзя записывать (нет прав или она только для чтения)");
            break;
        case QFileDevice::WriteError:
        case QFileDevice::ResizeError:
            reason = QStringLiteral(
                "запись прервалась — на диске нет места или файл превысил "
                "допустимый размер");
            break;
        default:
            reason = QStringLiteral("запись не удалась");
    }
    throw quiz::QuizError(
        quiz::ErrorKind::FileNotWritable,
        QStringLiteral("Набор не сохранён: файл «%1» не записан в папку «%2»: %3 "
                       "(%4). Прежние файлы набора не тронуты.")
            .arg(name, QDir::toNativeSeparators(folder), reason, file.errorString())
            .toStdString());
}

bool holds(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

}  // namespace

QuestionSet openSet(const QString& folder) {
    if (!QFileInfo(folder).isDir()) {
        throw quiz::QuizError(quiz::ErrorKind::FileNotFound,
                              QStringLiteral("Набор не открыт: папки «%1» нет.")
                                  .arg(QDir::toNativeSeparators(folder))
                                  .toStdString());
    }
    const QString source = inFolder(folder, kSourceFileName);
    if (!QFileInfo::exists(source)) {
        if (!QFileInfo::exists(inFolder(folder, kQuestionFile))) {
            return QuestionSet{QStringLiteral("Новый тест"), LabelStyle::Letters, {}};
        }
        return importHandMade(folder);
    }
    QuestionSet set = parseSourceJson(readFile(source, kSourceFileName), kSourceFileName);
    for (qsizetype i = 0; i < set.questions.size(); ++i) {
        Question& q = set.questions[i];
        if (!q.figureFile.isEmpty()) {
            q.figureBytes = readNamed(folder, q.figureFile, int(i) + 1);
        }
        if (q.kind == QuestionKind::Picture) {
            q.imageBytes = readNamed(folder, q.imageFile, int(i) + 1);
        }
    }
    return set;
}

QList<FileToWrite> trainerFiles(const QuestionSet& set) {
    quiz::QuestionSet file;
    file.title = set.title.toStdString();
    for (const Question& q : set.questions) {
        file.questions.push_back({q.picture.toStdString(), static_cast<std::int16_t>(q.right), 0});
    }
    QList<FileToWrite> files;
    files.push_back({kQuestionFile, QByteArray::fromStdString(quiz::formatQuestionFile(file))});
    for (const Question& q : set.questions) {
        files.push_back({q.picture, pictureFileBytes(q, renderQuestion(q, set.labels))});
        if (q.kind == QuestionKind::Typed) {
            files.push_back({descriptionFileName(q.picture), descriptionOf(q, set.labels)});
        } else if (!q.description.trimmed().isEmpty()) {
            files.push_back(
                {descriptionFileName(q.picture), q.description.trimmed().toUtf8() + '\n'});
        }
    }
    // «Коды.txt» last: it names the pictures, so it goes into place after them.
    files.push_back(files.takeFirst());
    return files;
}

QList<FileToWrite> sourceFiles(const QuestionSet& set) {
    QList<FileToWrite> files;
    for (const Question& q : set.questions) {
        if (!q.figureFile.isEmpty()) {
            files.push_back({q.figureFile, q.figureBytes});
        }
        if (q.kind == QuestionKind::Picture && !q.asIs) {
            files.push_back({q.imageFile, q.imageBytes});
        }
    }
    files.push_back({kSourceFileName, sourceJson(set)});
    return files;
}

void writeFiles(const QString& folder, const QList<FileToWrite>& files) {
    std::vector<std::unique_ptr<QSaveFile>> pending;
    QSet<QString> seen;
    for (const FileToWrite& f : files) {
        const QString path = inFolder(folder, f.path);
        if (seen.contains(path) || holds(path, f.bytes)) {
            continue;
        }
        seen.insert(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            QFile probe(path);
            probe.open(QIODevice::WriteOnly);  // gives the reason of the failure
            notWritten(folder, f.path, probe);
        }
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly) || file->write(f.bytes) != f.bytes.size() ||
            !file->flush()) {
            notWritten(folder, f.path, *file);
        }
        pending.push_back(std::move(file));
    }
    for (const auto& file : pending) {
        if (!file->commit()) {
            notWritten(folder, QFileInfo(file->fileName()).fileName(), *file);
        }
    }
}

void saveSet(const QString& folder, const QuestionSet& set) {
    QList<FileToWrite> files = trainerFiles(set);
    files += sourceFiles(set);
    writeFiles(folder, files);
}

}  // namespace editor
