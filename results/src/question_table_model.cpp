/*
 * Presents question statistics as a flat table, one row per question version, for a view that may
 * sit behind a sorting proxy. The rows are replaced as a whole, and data() answers from them by
 * role: decoration, background and alignment first, then one switch that serves both the display
 * text and the sort value. Sort values stay numeric where the shown text is formatted, so a column
 * sorts by amount and not by spelling.
 */
#include "results/question_table_model.h"

#include <QBrush>
#include <QColor>

#include "qt_bridge/qt_text.h"
#include "results/pupil_table_model.h"

namespace testolet::results {

// Gives an empty string when there are no flags, which callers can use to leave the remarks out.
QString flagsText(const quiz::QuestionStatistics& figures) {
    QStringList reasons;
    for (const quiz::QuestionFlag& flag : figures.flags) {
        reasons << qtText(flag.reason);
    }
    return reasons.join(QStringLiteral("; "));
}

// The reset invalidates every index into the old rows, so views drop their current row and
// selection along with them.
void QuestionTableModel::setRows(std::vector<QuestionRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int QuestionTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QuestionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuestionTableModel::data(const QModelIndex& index, int role) const {
    // Only the row is checked here because it indexes the vector; an unknown column falls through
    // to the default case.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const QuestionRow& row = rows_[static_cast<std::size_t>(index.row())];
    const quiz::QuestionStatistics& q = row.figures;
    const int column = index.column();
    if (role == Qt::DecorationRole && column == Picture && !row.thumbnail.isNull()) {
        return row.thumbnail;
    }
    if (role == Qt::BackgroundRole && column == Flags && !q.flags.empty()) {
        return QBrush(QColor(0xFF, 0xE0, 0xE0));
    }
    // Figures line up on the right; the picture name and the remarks are text and keep the view's
    // default alignment.
    if (role == Qt::TextAlignmentRole && column != Picture && column != Flags) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    const bool sorting = role == kSortRole;
    if (role != Qt::DisplayRole && !sorting) {
        return {};
    }
    // Shares are stored as fractions: 0.375 sorts as 0.375 and is shown as 37.5 under a heading
    // that already carries the percent sign.
    const auto share = [&](double value) -> QVariant {
        return sorting ? QVariant(value) : QVariant(decimal(value * 100, 1));
    };
    switch (column) {
        case Picture: {
            // The bare name is the sort value, so the notes appended below don't move a row.
            if (sorting) {
                return qtText(q.picture);
            }
            QString shown = qtText(q.picture);
            if (row.pictureChanged) {
                // A changed picture takes precedence; the reading failure is shown only when there
                // is no thumbnail to look at.
                shown += QStringLiteral("\n(рисунок с тех пор изменён)");
            } else if (row.thumbnail.isNull() && !row.pictureFailure.isEmpty()) {
                shown += QStringLiteral("\n(") + row.pictureFailure + QStringLiteral(")");
            }
            return shown;
        }
        case Version:
            return q.version;
        case Key:
            return sorting ? QVariant(q.rightAnswer)
                           : QVariant(qtText(quiz::optionName(q.rightAnswer)));
        case Asked:
            return static_cast<qulonglong>(q.asked);
        case ShareRight:
            return share(q.shareRight);
        case Option1:
        case Option2:
        case Option3:
        case Option4:
            // Relies on Option1 to Option4 being consecutive in the enum: Option3 - Option1 gives
            // index 2.
            return share(q.optionShare[static_cast<std::size_t>(column - Option1)]);
        case MostChosenWrong:
            if (!q.mostChosenWrong) {
                // With no wrong choice recorded the cell shows a dash and sorts as 0.
                return sorting ? QVariant(0) : QVariant(QStringLiteral("—"));
            }
            return sorting ? QVariant(*q.mostChosenWrong)
                           : QVariant(qtText(quiz::optionName(*q.mostChosenWrong)));
        case Discrimination:
            if (!q.discrimination) {
                // A missing value sorts as -2.0, as a number like the rest of the column, while
                // the cell shows a dash.
                return sorting ? QVariant(-2.0) : QVariant(QStringLiteral("—"));
            }
            return sorting ? QVariant(*q.discrimination) : QVariant(decimal(*q.discrimination, 2));
        case MedianSeconds:
            return sorting ? QVariant(q.medianSeconds) : QVariant(decimal(q.medianSeconds, 1));
        case Revealed:
            return static_cast<qulonglong>(q.revealed);
        case Flags:
            // Sorts by how many flags there are, not by their wording.
            return sorting ? QVariant(static_cast<int>(q.flags.size())) : QVariant(flagsText(q));
        default:
            return {};
    }
}

QVariant QuestionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The headings are matched to columns by position, so a change in the Column enum needs the
    // same change here.
    static const char* const kHeaders[ColumnCount] = {
        "Рисунок",    "Версия",     "Ключ",           "Ответов",  "Верно, %",
        "1 (А), %",   "2 (Б), %",   "3 (В), %",       "4 (Г), %", "Чаще неверный",
        "Различение", "Медиана, с", "«Верный ответ»", "Замечания"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kHeaders[section])
                                                 : QVariant();
}

}  // namespace testolet::results
