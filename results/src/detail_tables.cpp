/*
 * Builds and fills two tables that can't be edited: the tests of one pupil, and the journal
 * entries that are no records. A builder makes an empty table with its headers; its filler sets
 * the row count and puts a new item in each cell, so the same table can be filled again and again.
 * Headers and fillers agree by column position alone, so a column added to one must be added to
 * the other. Long journal text is shortened before it reaches a cell.
 */
#include "detail_tables.h"

#include <algorithm>

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

#include "qt_bridge/qt_text.h"
#include "quiz/text/text_codec.h"
#include "results/pupil_table_model.h"

namespace testolet::results {
namespace {

QTableWidget* listTable(const QString& objectName, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    compactRows(table);
    return table;
}

// A line longer than this is shown by its beginning: the table lays its text out whole.
constexpr std::size_t kShownLineBytes = 4096;

// wholeLength: the line's length in its file when the reader already cut it, else 0.
QString shownLine(const std::string& line, std::size_t wholeLength) {
    // The larger of the two is the true length: a line the reader cut is shorter than wholeLength,
    // and for an uncut one wholeLength is 0. A line of 5000 bytes with 0 gives 5000, so it is
    // shortened below.
    const std::size_t whole = std::max(line.size(), wholeLength);
    if (whole <= kShownLineBytes) {
        return qtText(line);
    }
    std::size_t end = std::min(line.size(), kShownLineBytes);
    // line[end] is the first byte left out. If a two-byte letter fills bytes 4095 and 4096,
    // line[4096] is a continuation byte and end steps back to 4095. When the line is kept to its
    // end, the size test stops the loop before it reads past the text.
    while (end > 0 && end < line.size() &&
           quiz::isUtf8Continuation(static_cast<unsigned char>(line[end]))) {
        --end;  // never half a character
    }
    // The two numbers are put into the literal alone, before the joining, so a %1 in the journal's
    // own text stays as it was typed.
    return qtText(line.substr(0, end)) +
           QStringLiteral("… (строка обрезана: показаны первые %1 байт из %2)").arg(end).arg(whole);
}

QTableWidgetItem* cell(const QString& value, bool number = false) {
    auto* item = new QTableWidgetItem(value);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter
                                  : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

}  // namespace

void compactRows(QTableView* table) {
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height comes from the font once and stays fixed, so long text can't make one row taller
    // than the rest.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->horizontalHeader()->setStretchLastSection(true);
}

QTableWidget* pupilTestsTable() {
    return listTable(
        QStringLiteral("testsTable"),
        {QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Имя в журнале"),
         QStringLiteral("Вопросов"), QStringLiteral("Верно"), QStringLiteral("Верно, %"),
         QStringLiteral("Оценка"), QStringLiteral("Строка"), QStringLiteral("Файл")});
}

QTableWidget* otherLinesTable() {
    return listTable(QStringLiteral("otherLinesTable"),
                     {QStringLiteral("Файл"), QStringLiteral("Строка"), QStringLiteral("Текст"),
                      QStringLiteral("Почему не запись")});
}

void fillPupilTests(QTableWidget* table, const std::vector<quiz::TestRecord>& records,
                    const quiz::PupilSummary* pupil) {
    // Without a pupil the table is emptied, and the loop below runs over an empty list.
    table->setRowCount(pupil ? static_cast<int>(pupil->tests.size()) : 0);
    int row = 0;
    // The indexes point into records, so the pupil must have been summed up from this same vector;
    // they aren't checked here.
    for (const std::size_t index : pupil ? pupil->tests : std::vector<std::size_t>{}) {
        const quiz::TestRecord& record = records[index];
        const quiz::RecordPieces& pieces = record.pieces;
        // The order is that of the headers in pupilTestsTable. A record without a parsed date
        // shows the date's text instead; 7 right of 9 gives 77.78 and is shown as 77,8.
        const QStringList values = {
            record.date ? russianDate(record.date) : qtText(pieces.date),
            qtText(pieces.time),
            qtText(pieces.name),
            QString::number(pieces.given),
            QString::number(pieces.right),
            decimal(100.0 * pieces.right / pieces.given, 1),
            pieces.grade ? QString::number(*pieces.grade) : QStringLiteral("—"),
            QString::number(record.line),
            qtText(record.source)};
        for (int column = 0; column < values.size(); ++column) {
            // Columns 3 to 7 are numbers and go to the right; 8 is the file name and goes to the
            // left like the first three. The table owns the items and deletes those it replaces.
            table->setItem(row, column, cell(values[column], column >= 3 && column != 8));
        }
        ++row;
    }
    table->resizeColumnsToContents();
}

void fillOtherLines(QTableWidget* table, const std::vector<quiz::OtherLine>& others) {
    table->setRowCount(static_cast<int>(others.size()));
    int row = 0;
    for (const quiz::OtherLine& other : others) {
        table->setItem(row, 0, cell(qtText(other.source)));
        table->setItem(row, 1, cell(QString::number(other.line), true));
        // The flag is tested first, so an entry that is flagged and also has no text gets the note
        // about clearing, not the one about an empty line.
        table->setItem(row, 2,
                       cell(other.emptyEntry ? QStringLiteral("(пустая запись: так журнал "
                                                              "начинается после очистки)")
                            : other.text.empty() ? QStringLiteral("(пустая строка)")
                                                 : shownLine(other.text, other.length)));
        table->setItem(row, 3, cell(qtText(other.reason)));
        ++row;
    }
    table->resizeColumnsToContents();
}

}  // namespace testolet::results
