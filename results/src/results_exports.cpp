// The window's exports: CSV files through the core, printing and PDF of the pupils' table. Every
// file is written as the core writes exports: never onto one of the set's own files, never
// through a link.
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "grade_charts.h"
#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "quiz/class_results/results_csv.h"
#include "quiz/questions/set_files.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "results/results_window.h"
#include "table_printing.h"

namespace testolet::results {
namespace {

// What the PDF, saved or printed to a file, is called in messages.
const std::string kPdf = "PDF";
// The longest set title a page heading shows.
constexpr std::size_t kHeadingTitleLength = 200;
// The size a chart is drawn at for paper when it is not on the screen.
constexpr QSize kChartPrintSize(600, 400);

// Shared by the exports started from the window. The functions that write return their message as
// text and leave it to the callers to show it here.
void warn(QWidget* parent, const QString& title, const QString& message) {
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // file names come from a folder pupils write to
    box.exec();
}

// The chart laid out at the size for paper, whatever room it has on the screen, and drawn
// at twice that for print.
QImage pictureOf(QChartView* view) {
    QChart* chart = view->chart();
    // The geometry on the screen is remembered because this works on the live chart and has to put
    // it back before returning.
    const QRectF shown = chart->geometry();
    chart->setGeometry(QRectF(QPointF(0, 0), kChartPrintSize));
    // A new geometry alone only schedules the layout; activating it places axes and legend now,
    // before the chart is rendered in this same call.
    if (chart->layout() != nullptr) {
        chart->layout()->activate();
    }
    // 1200x800 pixels for a chart laid out at 600x400, so text and lines keep their proportions
    // and gain twice the resolution.
    QImage picture(kChartPrintSize * 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the image is returned.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        chart->scene()->render(&painter, QRectF(picture.rect()), chart->sceneBoundingRect());
    }
    // Without this second layout pass the chart on the screen would keep its paper size.
    chart->setGeometry(shown);
    if (chart->layout() != nullptr) {
        chart->layout()->activate();
    }
    return picture;
}

}  // namespace

QList<QImage> ResultsWindow::chartPictures() const {
    // Stale charts are redrawn first, so the pictures match the current data even if the charts
    // have not been looked at since it changed.
    if (chartsStale_) {
        drawCharts();
    }
    return {pictureOf(charts_->overTime()), pictureOf(charts_->distribution()),
            pictureOf(charts_->classes())};
}

// The lines that head the printed table. The first one is present in every case, and savePdf
// relies on that when it takes it as the document title. The filter is read from the input fields,
// so the heading tells which pupils were chosen.
QStringList ResultsWindow::heading() const {
    const std::optional<quiz::QuestionReading> questions = quiz::readSetQuestionFile(folder_);
    // A question file that can't be read and an empty title both lead to the general heading
    // without a name.
    const std::string title =
        questions ? quiz::shortened(questions->title, kHeadingTitleLength) : std::string();
    QStringList lines;
    lines << (title.empty() ? QStringLiteral("Результаты класса")
                            : QStringLiteral("Результаты класса: «%1»").arg(qtText(title)));
    lines << QStringLiteral("Папка набора: ") + qtPath(folder_);
    const QString filter = filterEdit_->text().trimmed();
    // The dates are added only for ticked boxes, so the line can read as a text filter, then "с"
    // with the first day, then "по" with the last.
    QString chosen = filter.isEmpty() ? QStringLiteral("Отбор: все ученики")
                                      : QStringLiteral("Отбор: «%1»").arg(filter);
    if (fromCheck_->isChecked()) {
        chosen += QStringLiteral(", с ") + fromDate_->date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    if (toCheck_->isChecked()) {
        chosen += QStringLiteral(", по ") + toDate_->date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    lines << chosen;
    lines << QStringLiteral("Составлено ") +
                 QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy в HH:mm"));
    return lines;
}

// Both kinds of table cover just the pupils shown; the per-test one also takes the journal's
// records, from which its rows are made. An empty string means success, otherwise the text says
// what went wrong.
QString ResultsWindow::writeCsv(const QString& path, CsvRows rows) const {
    const std::vector<quiz::PupilSummary> pupils = shownPupils();
    try {
        if (rows == CsvRows::PerPupil) {
            exports_.write(fsPath(path), quiz::pupilsCsv(pupils), "таблица по ученикам");
        } else {
            exports_.write(fsPath(path), quiz::testsCsv(journal_.records, pupils),
                           "таблица по тестам");
        }
        return {};
    } catch (const quiz::QuizError& error) {
        return qtText(error.what());
    }
}

// The default page when no printer has set one: A4 on its side with 15 mm margins all round.
QString ResultsWindow::savePdf(const QString& path) const {
    return savePdf(path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

QString ResultsWindow::savePdf(const QString& path, const QPageLayout& layout) const {
    try {
        exports_.check(fsPath(path), kPdf);  // before the work of drawing it
        // The document is drawn into memory and reaches the disk in one write, so a failure while
        // drawing leaves no half-made file behind.
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        {
            // The writer is destroyed at the end of this block, so the PDF is finished before the
            // buffer is read below.
            QPdfWriter writer(&bytes);
            writer.setPageLayout(layout);
            writer.setResolution(300);
            writer.setCreator(QStringLiteral("Тестолёт"));
            const QStringList lines = heading();
            writer.setTitle(lines.front());
            printPupilsTable(writer, shownPupils(), lines, chartPictures());
        }
        // Goes through the same exports_ object as the CSV files, so the target is held to the
        // same rules.
        exports_.write(fsPath(path), byteString(bytes.data()), kPdf);
        return {};
    } catch (const quiz::QuizError& error) {
        return qtText(error.what());
    }
}

QString ResultsWindow::printOn(QPrinter& printer) const {
    // Printing to a PDF file would let the printer write the path itself. It is sent through
    // savePdf instead, which applies the export checks and keeps the page layout chosen in the
    // dialog.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        return savePdf(printer.outputFileName(), printer.pageLayout());  // «Печать в файл»
    }
    printPupilsTable(printer, shownPupils(), heading(), chartPictures());
    // Output to a real printer reports no failure text of its own, so the caller sees it as done.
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
        warn(this, QStringLiteral("Таблица не записана"), failure);
    }
}

void ResultsWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is made, so landscape is what the dialog starts from and the user can
    // still change it.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать таблицы"));
    // Cancelling the dialog ends here without drawing anything.
    if (dialog.exec() == QDialog::Accepted) {
        const QString failure = printOn(printer);
        if (!failure.isEmpty()) {
            warn(this, QStringLiteral("Таблица не напечатана"), failure);
        }
    }
}

void ResultsWindow::exportPdf() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить таблицу в PDF"), QStringLiteral("Результаты класса.pdf"),
        QStringLiteral("Документ PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    // Uses the default page layout; the dialog only supplies the path.
    const QString failure = savePdf(path);
    if (!failure.isEmpty()) {
        warn(this, QStringLiteral("PDF не записан"), failure);
    }
}

}  // namespace testolet::results
