/*
 * Lists pairs of table rows that may be one pupil and reports the teacher's answer to the chosen
 * pair. showSuggestions keeps its own copy of the pupils and the pairs, and row numbers in the
 * table are indexes into the pairs. A button leads to answer, which emits answered and changes
 * nothing itself; the answered pair leaves the list when the owner calls showSuggestions again.
 * The buttons follow the selection.
 */
#include "pupil_decisions_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "detail_tables.h"
#include "qt_bridge/qt_text.h"
#include "results/pupil_table_model.h"

namespace testolet::results {
namespace {

QTableWidgetItem* cell(const QString& value) {
    auto* item = new QTableWidgetItem(value);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QString rowText(const quiz::PupilSummary& pupil) {
    return qtText(pupil.name) + QStringLiteral(" — тестов: %1").arg(pupil.tests.size());
}

}  // namespace

PupilDecisionsPanel::PupilDecisionsPanel(QWidget* parent)
    : QWidget(parent),
      hint_(new QLabel(
          QStringLiteral(
              "Эти строки таблицы похожи на одного ученика, но сами не объединяются. Выберите пару "
              "и ответьте; ответ сохраняется в файле «%1» папки набора.")
              .arg(qtText(quiz::kPupilDecisionsFileName)))),
      table_(new QTableWidget(0, 3)),
      accept_(new QPushButton(QStringLiteral("Это один ученик"))),
      reject_(new QPushButton(QStringLiteral("Это разные ученики"))) {
    hint_->setWordWrap(true);
    hint_->setTextFormat(Qt::PlainText);
    table_->setObjectName(QStringLiteral("suggestionsTable"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Ученик"), QStringLiteral("Возможно, он же"), QStringLiteral("Почему")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, so the current row is enough for answer to tell which pair is meant.
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    compactRows(table_);
    accept_->setObjectName(QStringLiteral("acceptSuggestionButton"));
    reject_->setObjectName(QStringLiteral("rejectSuggestionButton"));
    connect(accept_, &QPushButton::clicked, this, [this] { answer(true); });
    connect(reject_, &QPushButton::clicked, this, [this] { answer(false); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, &PupilDecisionsPanel::updateButtons);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(accept_);
    buttons->addWidget(reject_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    // The table is still empty, so both buttons start disabled.
    updateButtons();
}

void PupilDecisionsPanel::showSuggestions(std::vector<quiz::PupilSummary> pupils,
                                          std::vector<quiz::PupilSuggestion> suggestions) {
    // Read before the table is refilled, since changing the number of rows can move the current
    // one.
    const int chosen = table_->currentRow();
    pupils_ = std::move(pupils);
    suggestions_ = std::move(suggestions);
    // count() reads suggestions_, so the new list must already be in place here.
    table_->setRowCount(count());
    for (int row = 0; row < count(); ++row) {
        const quiz::PupilSuggestion& suggestion = suggestions_[static_cast<std::size_t>(row)];
        // first and second are indexes into the pupils passed in the same call; a list that was
        // filtered or sorted since would show the wrong names.
        table_->setItem(row, 0, cell(rowText(pupils_[suggestion.first])));
        table_->setItem(row, 1, cell(rowText(pupils_[suggestion.second])));
        table_->setItem(row, 2, cell(qtText(suggestion.reason)));
    }
    table_->resizeColumnsToContents();
    // Keeps the teacher's place in the list: after the last of 5 pairs is answered, row 4 becomes
    // row 3 of the 4 left, and with no earlier row -1 becomes 0. An empty list is skipped, as
    // clamp needs its upper bound not to be below the lower.
    if (count() > 0) {
        table_->selectRow(std::clamp(chosen, 0, count() - 1));
    }
    // The selection signal comes when the selection changes, which a refill with the same row
    // chosen need not cause.
    updateButtons();
}

void PupilDecisionsPanel::answer(bool same) {
    const int row = table_->currentRow();
    // A table can have a current row with nothing selected, so both are tested before the row is
    // used as an index.
    if (row < 0 || row >= count() || table_->selectedItems().isEmpty()) {
        return;
    }
    // Copies: the answer refills the panel.
    const quiz::PupilSuggestion suggestion = suggestions_[static_cast<std::size_t>(row)];
    const quiz::PupilSummary first = pupils_[suggestion.first];
    const quiz::PupilSummary second = pupils_[suggestion.second];
    emit answered(first, second, same);
}

void PupilDecisionsPanel::updateButtons() {
    const bool chosen = !table_->selectedItems().isEmpty();
    accept_->setEnabled(chosen);
    reject_->setEnabled(chosen);
}

}  // namespace testolet::results
