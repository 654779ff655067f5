/*
 * Makes and fills the table of one pupil's wrong answers. showWrongAnswers turns the chosen pupil
 * into the list of spellings the name was written in, and fillWrongAnswers selects the wrong
 * answers under those names and rewrites the rows. The table from wrongAnswersTable must come
 * first, since its headers fix the columns that the filling relies on.
 */
#include "wrong_answers_table.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

#include "detail_tables.h"
#include "qt_bridge/qt_text.h"
#include "quiz/class_results/class_answers.h"
#include "quiz/class_results/question_statistics.h"
#include "results/pupil_table_model.h"

namespace testolet::results {

QTableWidget* wrongAnswersTable() {
    const QStringList headers = {QStringLiteral("Дата"),    QStringLiteral("Время"),
                                 QStringLiteral("Рисунок"), QStringLiteral("Выбран"),
                                 QStringLiteral("Верный"),  QStringLiteral("«Верный ответ»"),
                                 QStringLiteral("Секунды"), QStringLiteral("Набор")};
    // Made without a parent, so the caller has to place it in a layout or under a parent that will
    // delete it.
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setObjectName(QStringLiteral("wrongAnswersTable"));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    compactRows(table);
    return table;
}

void fillWrongAnswers(QTableWidget* table, const std::vector<quiz::AnsweredQuestion>& answers,
                      const std::vector<std::string>& pupilNames) {
    // No names means no pupil is chosen: the list stays empty and the row count below becomes 0,
    // which clears the rows of the pupil shown before.
    const std::vector<quiz::AnsweredQuestion> wrong =
        pupilNames.empty() ? std::vector<quiz::AnsweredQuestion>{}
                           : quiz::wrongAnswersOf(answers, pupilNames);
    table->setRowCount(static_cast<int>(wrong.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const quiz::AnsweredQuestion& answer = wrong[static_cast<std::size_t>(row)];
        // The values stand in the order of the headers in wrongAnswersTable; a column added or
        // moved there must be changed here too.
        const QStringList values = {qtText(answer.date),
                                    qtText(answer.time),
                                    qtText(answer.picture),
                                    qtText(quiz::optionName(answer.chosen)),
                                    qtText(quiz::optionName(answer.right)),
                                    answer.revealed ? QStringLiteral("нажат") : QString(),
                                    decimal(answer.seconds, 1),
                                    qtText(answer.title)};
        for (int column = 0; column < values.size(); ++column) {
            // The table owns the item it is given and deletes the one it held in that cell, so
            // refilling needs no clearing first.
            table->setItem(row, column, new QTableWidgetItem(values[column]));
        }
    }
    table->resizeColumnsToContents();
}

void showWrongAnswers(QTableWidget* table, const std::shared_ptr<const quiz::ClassAnswers>& answers,
                      const quiz::PupilSummary* pupil) {
    // A lasting empty list, so that the choice below yields a reference in both cases and the
    // answers are not copied.
    static const std::vector<quiz::AnsweredQuestion> none;
    std::vector<std::string> names;
    // Until the answers are read, or while no pupil is chosen, the names stay empty and the table
    // is emptied.
    if (answers && pupil) {
        for (const quiz::NameVariant& variant : pupil->variants) {
            names.push_back(variant.name);
        }
    }
    fillWrongAnswers(table, answers ? answers->answers : none, names);
}

}  // namespace testolet::results
