/*
 * Reads questions from a table in delimited text, as spreadsheets export it: question, four
 * options, right answer. parseTable guesses the separator from the first line, splits the text
 * into rows and checks them one at a time. A bad row doesn't stop the import: it goes to the
 * refused list with its line and a reason in Russian, while good rows become typed text in
 * QuestionDraft objects. Blank rows and a heading row are passed over without a message.
 */
#include "editor/table_import.h"

#include <QStringList>

namespace testolet::editor {
namespace {

struct Row {
    int line = 0;  // where the row starts, from 1
    QStringList cells;
};

QChar separatorOf(const QString& text) {
    const QString firstLine = text.section(u'\n', 0, 0);
    int best = 0;
    QChar chosen = u';';
    // Counts each candidate outside quotes. A tie keeps the earlier one, as the count must be
    // strictly greater, and a line with none of them gives the semicolon. With two semicolons and
    // one comma, the semicolon wins.
    for (const QChar candidate : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        int count = 0;
        bool quoted = false;
        for (const QChar c : firstLine) {
            if (c == u'"') {
                quoted = !quoted;
            } else if (c == candidate && !quoted) {
                ++count;
            }
        }
        if (count > best) {
            best = count;
            chosen = candidate;
        }
    }
    return chosen;
}

// Inside quotes, separators and line breaks belong to the cell, and a doubled quote stands for
// one: "a;b";c gives the cells a;b and c. A quote left open runs to the end of the text.
QList<Row> rowsOf(const QString& text, QChar separator) {
    QList<Row> rows;
    Row row{1, {}};
    QString cell;
    bool quoted = false;
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // Breaks inside a cell are counted too, so the next row still gets its true line
                // in the source.
                line += c == u'\n' ? 1 : 0;
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            row.cells << cell;
            cell.clear();
        } else if (c == u'\n') {
            row.cells << cell;
            cell.clear();
            rows << row;
            row = Row{++line, {}};
        } else {
            cell += c;
        }
    }
    // The last row has no line break to end it. If the text does end with one, this adds a row
    // with a single empty cell, which parseTable skips as blank.
    row.cells << cell;
    rows << row;
    return rows;
}

bool isBlank(const QStringList& cells) {
    for (const QString& c : cells) {
        if (!c.trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

// 1 to 4; 0 for anything else.
int rightOf(const QString& cell) {
    // Case and outer spaces don't matter. The first list takes both the Cyrillic and the Latin A,
    // which look alike; a Latin B is in no list and gives 0.
    const QString value = cell.trimmed().toUpper();
    static const QStringList accepted[] = {
        {QStringLiteral("А"), QStringLiteral("A"), QStringLiteral("1")},
        {QStringLiteral("Б"), QStringLiteral("2")},
        {QStringLiteral("В"), QStringLiteral("3")},
        {QStringLiteral("Г"), QStringLiteral("4")},
    };
    for (int k = 0; k < 4; ++k) {
        if (accepted[k].contains(value)) {
            return k + 1;
        }
    }
    return 0;
}

bool looksLikeHeader(const QStringList& cells) {
    // A valid answer in the sixth cell makes the row a question, even if its text contains a word
    // such as «вопрос».
    if (cells.size() >= 6 && rightOf(cells[5]) != 0) {
        return false;
    }
    for (const QString& c : cells) {
        const QString lower = c.toLower();
        if (lower.contains(QStringLiteral("вопрос")) || lower.contains(QStringLiteral("ответ")) ||
            lower.contains(QStringLiteral("вариант"))) {
            return true;
        }
    }
    return false;
}

QString cellMarkup(const QString& cell, bool oneLine) {
    // Carriage returns left inside a cell are dropped. With oneLine, " a ", a break and " b "
    // become "a b"; without it the break stays, and the last trim removes blank lines at both
    // ends.
    QStringList lines = QString(cell).replace(u'\r', QString()).split(u'\n');
    for (QString& l : lines) {
        l = l.trimmed();
    }
    return lines.join(oneLine ? QStringLiteral(" ") : QStringLiteral("\n")).trimmed();
}

}  // namespace

ImportResult parseTable(const QString& source) {
    // Done before splitting, so that rowsOf has one kind of line break to deal with.
    const QString text = QString(source).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ImportResult result;
    const QList<Row> rows = rowsOf(text, separatorOf(text));
    bool first = true;
    // A copy, because empty cells are taken off its end below.
    for (Row row : rows) {
        if (isBlank(row.cells)) {
            continue;
        }
        // Only the first row that isn't blank can be a heading; later ones are checked as
        // questions.
        if (first && looksLikeHeader(row.cells)) {
            first = false;
            continue;
        }
        first = false;
        // Stops at six cells, so an empty answer cell stays and is reported as a missing answer,
        // not as a wrong number of columns.
        while (row.cells.size() > 6 && row.cells.back().trimmed().isEmpty()) {
            row.cells.removeLast();  // the empty columns a spreadsheet adds
        }
        const auto refuse = [&](const QString& why) { result.refused.push_back({row.line, why}); };
        if (row.cells.size() != 6) {
            refuse(QStringLiteral("столбцов %1, а нужно шесть: вопрос; А; Б; В; Г; верный ответ")
                       .arg(row.cells.size()));
            continue;
        }
        QuestionDraft q;
        q.text = cellMarkup(row.cells[0], false);
        if (q.text.isEmpty()) {
            refuse(QStringLiteral("нет текста вопроса"));
            continue;
        }
        static const QString letters = QStringLiteral("АБВГ");
        QString empty;
        for (int k = 0; k < 4; ++k) {
            q.options[k] = cellMarkup(row.cells[k + 1], true);
            // Keeps the first empty option only, so the message names one letter.
            if (q.options[k].isEmpty() && empty.isEmpty()) {
                empty = letters[k];
            }
        }
        if (!empty.isEmpty()) {
            refuse(QStringLiteral("пуст вариант %1").arg(empty));
            continue;
        }
        q.right = rightOf(row.cells[5]);
        if (q.right == 0) {
            const QString cell = row.cells[5].simplified();
            // Longer values are cut to 19 characters and an ellipsis, 20 in all, to keep the
            // message short.
            const QString value = cell.size() > 20 ? cell.left(19) + u'…' : cell;
            refuse(value.isEmpty()
                       ? QStringLiteral("не указан верный ответ: нужна буква А, Б, В, Г или "
                                        "цифра 1–4")
                       : QStringLiteral("верный ответ «%1» — нужна русская буква А, Б, В, Г "
                                        "или цифра 1–4")
                             .arg(value));
            continue;
        }
        result.questions.push_back(q);
    }
    if (result.questions.isEmpty() && result.refused.isEmpty()) {
        result.refused.push_back({0, QStringLiteral("В таблице нет ни одной строки с вопросом.")});
    }
    return result;
}

}  // namespace testolet::editor
