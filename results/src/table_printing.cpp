#include "table_printing.h"

#include <QDate>
#include <QPrinter>
#include <QTextDocument>

#include "pupil_table_model.h"

namespace testolet::results {

QString pupilsTableHtml(const std::vector<quiz::PupilSummary>& pupils, const QString& heading) {
    QString html =
        QStringLiteral(
            "<html><body style=\"font-family: 'DejaVu Sans'; font-size: 9pt\">"
            "<h3>%1</h3><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
            "<tr><th>№</th><th>Ученик</th><th>Класс</th><th>Тестов</th>"
            "<th>Вопросов</th><th>Верно</th><th>Средняя оценка</th>"
            "<th>Последняя оценка</th><th>Первый тест</th><th>Последний тест</th></tr>")
            .arg(heading.toHtmlEscaped());
    int number = 0;
    for (const quiz::PupilSummary& pupil : pupils) {
        html +=
            QStringLiteral(
                "<tr><td align=\"right\">%1</td><td>%2</td><td>%3</td><td align=\"right\">%4"
                "</td><td align=\"right\">%5</td><td align=\"right\">%6 %</td>"
                "<td align=\"right\">%7</td><td align=\"right\">%8</td><td>%9</td>"
                "<td>%10</td></tr>")
                .arg(++number)
                .arg(QString::fromStdString(pupil.name).toHtmlEscaped(),
                     QString::fromStdString(pupil.className).toHtmlEscaped())
                .arg(pupil.tests.size())
                .arg(pupil.questions)
                .arg(decimal(pupil.shareRight * 100, 1),
                     pupil.averageGrade > 0 ? decimal(pupil.averageGrade, 2) : QStringLiteral("—"),
                     pupil.lastGrade ? QString::number(*pupil.lastGrade) : QStringLiteral("—"),
                     russianDate(pupil.firstDate), russianDate(pupil.lastDate));
    }
    html += QStringLiteral("</table><p>Учеников: %1. Составлено %2.</p></body></html>")
                .arg(pupils.size())
                .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    return html;
}

void printPupilsTable(QPrinter& printer, const std::vector<quiz::PupilSummary>& pupils,
                      const QString& heading) {
    QTextDocument document;
    document.setHtml(pupilsTableHtml(pupils, heading));
    document.print(&printer);
}

}  // namespace testolet::results
