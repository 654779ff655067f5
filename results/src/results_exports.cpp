// The window's exports: CSV files through the core, printing and PDF of the pupils' table.
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "quiz/error.h"
#include "quiz/file_path.h"
#include "quiz/results_csv.h"
#include "results_window.h"
#include "table_printing.h"
#include "utf8_text.h"

namespace testolet::results {

QString ResultsWindow::heading() const {
    QString heading = QStringLiteral("Результаты класса: ") + text(quiz::textOf(folder_));
    if (!filterEdit_->text().trimmed().isEmpty()) {
        heading += QStringLiteral(", отбор «%1»").arg(filterEdit_->text().trimmed());
    }
    if (fromCheck_->isChecked()) {
        heading +=
            QStringLiteral(", с ") + fromDate_->date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    if (toCheck_->isChecked()) {
        heading += QStringLiteral(", по ") + toDate_->date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    return heading;
}

QString ResultsWindow::writeCsv(const QString& path, CsvRows rows) const {
    const std::vector<quiz::PupilSummary> pupils = shownPupils();
    try {
        quiz::writeCsvFile(pathOf(path),
                           rows == CsvRows::PerPupil ? quiz::pupilsCsv(pupils)
                                                     : quiz::testsCsv(journal_.records, pupils),
                           folder_);
        return {};
    } catch (const quiz::QuizError& error) {
        return text(error.what());
    }
}

QString ResultsWindow::savePdf(const QString& path) const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageOrientation(QPageLayout::Landscape);
    printPupilsTable(printer, shownPupils(), heading());
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        return QStringLiteral(
                   "Не удаётся записать файл «%1»: нет такой папки или нет права "
                   "на запись.")
            .arg(path);
    }
    return {};
}

void ResultsWindow::exportCsv(CsvRows rows) {
    const QString path = QFileDialog::getSaveFileName(
        this,
        rows == CsvRows::PerPupil ? QStringLiteral("Таблица по ученикам")
                                  : QStringLiteral("Таблица по тестам"),
        rows == CsvRows::PerPupil ? QStringLiteral("Результаты по ученикам.csv")
                                  : QStringLiteral("Результаты по тестам.csv"),
        QStringLiteral("Таблица CSV (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    const QString failure = writeCsv(path, rows);
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Таблица не записана"), failure);
    }
}

void ResultsWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать таблицы"));
    if (dialog.exec() == QDialog::Accepted) {
        printPupilsTable(printer, shownPupils(), heading());
    }
}

void ResultsWindow::exportPdf() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить таблицу в PDF"), QStringLiteral("Результаты класса.pdf"),
        QStringLiteral("Документ PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    const QString failure = savePdf(path);
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("PDF не записан"), failure);
    }
}

}  // namespace testolet::results
