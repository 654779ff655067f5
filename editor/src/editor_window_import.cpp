// The editor's imports and exports: GIFT and spreadsheet tables in, many pictures at once
// (chosen or dropped on the window), GIFT out.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QStatusBar>

#include "editor/editor_window.h"
#include "editor/gift_format.h"
#include "editor/picture_import.h"
#include "editor/table_import.h"
#include "qt_bridge/qt_text.h"
#include "quiz/text/error.h"

namespace testolet::editor {
namespace {

// One bulleted line per refusal, in the order given; an empty list gives an empty string. Imports
// and the export share it for their messages.
QString listed(const QList<Refusal>& refusals) {
    QStringList lines;
    for (const Refusal& r : refusals) {
        lines << QStringLiteral("• ") + r.text();
    }
    return lines.join(u'\n');
}

// Local paths of what is dragged, all or nothing: one web address among the files makes the whole
// list empty. dragEnterEvent reads an empty list as "not for us", so a mixed drag is not accepted
// halfway.
QStringList localFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        files << url.toLocalFile();
    }
    return files;
}

}  // namespace

void EditorWindow::buildImportActions(QMenu* menu) {
    // Qt sends a widget no drag or drop events until this is set, so dragEnterEvent and dropEvent
    // depend on it.
    setAcceptDrops(true);
    QMenu* in = menu->addMenu(QStringLiteral("Импорт"));
    in->addAction(QStringLiteral("Вопросы из GIFT (Moodle)…"), this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Вопросы в формате GIFT"), folder_,
            QStringLiteral("Вопросы GIFT (*.gift *.txt);;Все файлы (*)"));
        // A cancelled dialog returns an empty path, and then nothing is read or reported.
        if (!path.isEmpty()) {
            importGift(path);
        }
    });
    in->addAction(QStringLiteral("Вопросы из таблицы (CSV)…"), this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Таблица: вопрос; А; Б; В; Г; верный ответ"), folder_,
            QStringLiteral("Таблица CSV (*.csv *.tsv *.txt);;Все файлы (*)"));
        if (!path.isEmpty()) {
            importTable(path);
        }
    });
    in->addAction(QStringLiteral("Вопросы из картинок…"), this, [this] {
        const QStringList paths = QFileDialog::getOpenFileNames(
            this, QStringLiteral("Картинки: по вопросу из каждой"), folder_,
            QStringLiteral("Картинки (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (!paths.isEmpty()) {
            importPictures(paths);
        }
    });
    menu->addAction(QStringLiteral("Экспорт в GIFT (Moodle)…"), this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт в GIFT"),
                                         QDir(folder_.isEmpty() ? QDir::homePath() : folder_)
                                             .filePath(QStringLiteral("вопросы.gift")),
                                         QStringLiteral("Вопросы GIFT (*.gift *.txt)"));
        if (!path.isEmpty()) {
            exportGift(path);
        }
    });
}

// The common end of the three imports: puts the accepted questions after the current one as a
// single change, then reports what was taken and what was refused. True means at least one
// question was added, so a partly refused file still counts as success.
bool EditorWindow::addImported(const ImportResult& result, const QString& file,
                               const QString& what) {
    if (!result.questions.isEmpty()) {
        QList<QuestionDraft> questions = result.questions;
        // Works on a copy, since the result is const, and runs before the insertion, while set_
        // still holds only the old questions.
        nameQuestions(questions, set_);
        SetDraft after = set_;
        const int before = current_;
        for (int i = 0; i < questions.size(); ++i) {
            // The offset i keeps the file's order. With current_ at 2 and three questions they
            // land at 3, 4 and 5; without i each would push the previous one down and the order
            // would be reversed.
            after.questions.insert(current_ + 1 + i, questions[i]);
        }
        // Moves to the first imported question. This has to follow the loop, which counts its
        // positions from the old current_; the old value goes to change() as before.
        current_ = current_ + 1;
        change(after, what, -1, before);
    }
    const QString taken =
        QStringLiteral("Из «%1» добавлено вопросов: %2.").arg(file).arg(result.questions.size());
    // Refusals need reading, so they go through showError together with the count taken; a full
    // success gets only a status line for ten seconds.
    if (!result.refused.isEmpty()) {
        showError(taken + QStringLiteral(" Не взяты (%1):\n").arg(result.refused.size()) +
                  listed(result.refused));
    } else {
        statusBar()->showMessage(taken, 10000);
    }
    return !result.questions.isEmpty();
}

// Reading, parsing and adding sit in one try block. A QuizError from reading or parsing is thrown
// before addImported is entered, so the set is then unchanged and the error text is shown instead.
bool EditorWindow::importGift(const QString& path) {
    try {
        return addImported(parseGift(readImportText(path)), QFileInfo(path).fileName(),
                           QStringLiteral("импорт GIFT"));
    } catch (const quiz::QuizError& error) {
        showError(testolet::qtText(error.what()));
        return false;
    }
}

bool EditorWindow::importTable(const QString& path) {
    try {
        return addImported(parseTable(readImportText(path)), QFileInfo(path).fileName(),
                           QStringLiteral("импорт таблицы"));
    } catch (const quiz::QuizError& error) {
        showError(testolet::qtText(error.what()));
        return false;
    }
}

bool EditorWindow::importPictures(const QStringList& paths) {
    // A single picture is named by its file, several by their number, because the message in
    // addImported has room for one source name.
    const QString what = paths.size() == 1 ? QFileInfo(paths[0]).fileName()
                                           : QStringLiteral("%1 картинок").arg(paths.size());
    return addImported(picturesFromFiles(paths), what, QStringLiteral("вопросы из картинок"));
}

// Writes the set as UTF-8 GIFT. Questions that writeGift puts in the list of refusals do not make
// the export fail: the file is written, the result is true, and they are named after the success
// message.
bool EditorWindow::exportGift(const QString& path) {
    QList<Refusal> left;
    const QByteArray bytes = writeGift(set_, &left).toUtf8();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // export leaves an earlier file of that name as it was. The order matters: each step runs only
    // if the one before it succeeded, and a short write counts as failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        showError(QStringLiteral("Файл «%1» не записан: %2.")
                      .arg(QDir::toNativeSeparators(path),
                           file.error() == QFileDevice::PermissionsError
                               ? QStringLiteral("нет прав на запись в эту папку")
                               : QStringLiteral("на диске нет места или папка недоступна")));
        return false;
    }
    const QString done = QStringLiteral("Вопросы записаны в «%1».").arg(QFileInfo(path).fileName());
    if (!left.isEmpty()) {
        showError(done + u'\n' + listed(left));
    } else {
        statusBar()->showMessage(done, 10000);
    }
    return true;
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// Tables and GIFT files are imported one by one in the order dropped, each as its own change.
// Pictures are gathered first and go in together after them, so ten pictures make one change and
// one message.
void EditorWindow::dropEvent(QDropEvent* event) {
    const QStringList files = localFiles(event->mimeData());
    QStringList images;
    for (const QString& f : files) {
        // Lower case lets "SET.GIFT" match as well.
        const QString suffix = QFileInfo(f).suffix().toLower();
        if (suffix == u"gift") {
            importGift(f);
        } else if (suffix == u"csv" || suffix == u"tsv") {
            importTable(f);
        } else {
            images << f;  // what is not an image is named in the refusals
        }
    }
    if (!images.isEmpty()) {
        importPictures(images);
    }
    event->acceptProposedAction();
}

}  // namespace testolet::editor
