// The set on paper: printed, or saved as a PDF file to print elsewhere.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>

#include "editor/editor_window.h"
#include "editor/set_printing.h"

namespace testolet::editor {

// Adds printing and PDF saving to the menu; both end in printSet, with a different paint device.
void EditorWindow::buildPaperActions(QMenu* menu) {
    menu->addAction(QStringLiteral("Печать…"), QKeySequence::Print, this, &EditorWindow::print);
    menu->addAction(QStringLiteral("Сохранить в PDF…"), this, [this] {
        const QString base = folder_.isEmpty() ? QDir::homePath() : folder_;
        // The title becomes the suggested file name, with characters that Windows forbids in names
        // turned into spaces and the runs of spaces then collapsed: "Тест 1/2: сила" gives "Тест 1
        // 2 сила". The replacement works in place, hence the copy of the title. A title with
        // nothing left falls back to a fixed name.
        QString name =
            QString(set_.title)
                .replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral(" "))
                .simplified();
        const QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Сохранить набор в PDF"),
            QDir(base).filePath((name.isEmpty() ? QStringLiteral("набор") : name) +
                                QStringLiteral(".pdf")),
            QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty()) {
            savePdf(path);
        }
    });
}

bool EditorWindow::savePdf(const QString& path) {
    if (set_.questions.isEmpty()) {
        showError(QStringLiteral("В наборе нет вопросов: печатать нечего."));
        return false;
    }
    // Declared outside the block because the page count is needed after the writer is gone.
    int pages = 0;
    {
        // The inner block destroys the writer before the file is looked at, so that its size is
        // checked only once the output is closed.
        QPdfWriter writer(path);
        writer.setTitle(set_.title);
        writer.setCreator(QStringLiteral("Редактор наборов Тестолёта"));
        // Set before printSet starts drawing, since the size of the page in device units follows
        // from it.
        writer.setResolution(300);
        pages = printSet(set_, writer);
    }
    // The writer gives no error here, so failure is read from the results: no pages, no file, or
    // an empty file.
    if (pages == 0 || !QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        QFile::remove(path);
        showError(QStringLiteral("Файл «%1» не записан: в эту папку нельзя записывать или на "
                                 "диске нет места.")
                      .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Набор сохранён в «%1»: страниц %2.")
                                 .arg(QFileInfo(path).fileName())
                                 .arg(pages),
                             10000);
    return true;
}

void EditorWindow::print() {
    // Checked before the dialog opens, so that nobody chooses a printer for nothing.
    if (set_.questions.isEmpty()) {
        showError(QStringLiteral("В наборе нет вопросов: печатать нечего."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(set_.title);
    // The dialog writes the chosen printer and its options into this same object, which printSet
    // then draws on.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать набора"));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (printSet(set_, printer) == 0) {
        showError(QStringLiteral("Набор не напечатан: принтер не принял задание."));
    }
}

}  // namespace testolet::editor
