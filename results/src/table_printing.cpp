/*
 * Builds the pupils' table as one HTML string and prints it through a QTextDocument.
 * printPupilsTable stores the chart images in the document under the addresses from chartUrl,
 * works out a width at which they fit in one row, and passes both the count and the width to
 * pupilsTableHtml. The string names the images by the same addresses, so both functions must
 * number the charts alike, from 0.
 */
#include "table_printing.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QTextDocument>
#include <QUrl>

#include "qt_bridge/qt_text.h"
#include "results/pupil_table_model.h"

namespace testolet::results {

namespace {

QUrl chartUrl(qsizetype chart) {
    return QUrl(QStringLiteral("testolet-chart:%1").arg(chart));
}

}  // namespace

QString pupilsTableHtml(const std::vector<quiz::PupilSummary>& pupils, const QStringList& heading,
                        qsizetype charts, int chartWidth) {
    // value(0) gives an empty string for an empty heading, so the title is then blank instead of
    // an index out of range.
    QString html = QStringLiteral(
                       "<html><body style=\"font-family: 'DejaVu Sans'; font-size: 9pt\">"
                       "<h3>%1</h3>")
                       .arg(heading.value(0).toHtmlEscaped());
    for (qsizetype line = 1; line < heading.size(); ++line) {
        html += QStringLiteral("<p>%1</p>").arg(heading[line].toHtmlEscaped());
    }
    html += QStringLiteral(
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
        "<tr><th>№</th><th>Ученик</th><th>Класс</th><th>Тестов</th>"
        "<th>Вопросов</th><th>Верно</th><th>Средняя оценка</th>"
        "<th>Последняя оценка</th><th>Первый тест</th><th>Последний тест</th></tr>");
    int number = 0;
    for (const quiz::PupilSummary& pupil : pupils) {
        // shareRight is a fraction: 0.625 is shown as 62.5 percent. An average grade of 0 and a
        // missing last grade both become a dash.
        html +=
            QStringLiteral(
                "<tr><td align=\"right\">%1</td><td>%2</td><td>%3</td><td align=\"right\">%4"
                "</td><td align=\"right\">%5</td><td align=\"right\">%6 %</td>"
                "<td align=\"right\">%7</td><td align=\"right\">%8</td><td>%9</td>"
                "<td>%10</td></tr>")
                .arg(++number)
                .arg(qtText(pupil.name).toHtmlEscaped(), qtText(pupil.className).toHtmlEscaped())
                .arg(pupil.tests.size())
                .arg(pupil.questions)
                .arg(decimal(pupil.shareRight * 100, 1),
                     pupil.averageGrade > 0 ? decimal(pupil.averageGrade, 2) : QStringLiteral("—"),
                     pupil.lastGrade ? QString::number(*pupil.lastGrade) : QStringLiteral("—"),
                     russianDate(pupil.firstDate), russianDate(pupil.lastDate));
    }
    html += QStringLiteral("</table><p>Учеников: %1.</p>").arg(pupils.size());
    if (charts > 0) {
        html += QStringLiteral("<table cellspacing=\"6\"><tr>");
        for (qsizetype chart = 0; chart < charts; ++chart) {
            html += QStringLiteral("<td><img src=\"%1\" width=\"%2\"></td>")
                        .arg(chartUrl(chart).toString())
                        .arg(chartWidth);
        }
        html += QStringLiteral("</tr></table>");
    }
    return html + QStringLiteral("</body></html>");
}

void printPupilsTable(QPagedPaintDevice& device, const std::vector<quiz::PupilSummary>& pupils,
                      const QStringList& heading, const QList<QImage>& charts) {
    QTextDocument document;
    // The images go in before the HTML, so the document already holds what the img addresses ask
    // for when it is laid out.
    for (qsizetype chart = 0; chart < charts.size(); ++chart) {
        document.addResource(QTextDocument::ImageResource, chartUrl(chart), charts[chart]);
    }
    // The charts side by side across the page, in the document's units of 1/96 inch.
    const double pageWidth = device.pageLayout().paintRect(QPageLayout::Inch).width() * 96;
    // Leaves 24 units a chart for spacing: 720 units and two charts give (720 - 48) / 2 = 336
    // each. Without charts the division by zero is avoided, and the width 0 goes unused.
    const int chartWidth =
        charts.isEmpty() ? 0 : static_cast<int>((pageWidth - 24 * charts.size()) / charts.size());
    document.setHtml(pupilsTableHtml(pupils, heading, charts.size(), chartWidth));
    document.print(&device);
}

}  // namespace testolet::results
