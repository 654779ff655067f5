/*
 * Serves the summed-up pupils as table rows, with separate values for showing and for sorting.
 * setPupils takes the full list and works out the ranks of names and classes; showRows then picks
 * which pupils are seen without touching the list or the ranks. A row number leads through shown_
 * to an index in pupils_, and the ranks go by that index, not by the row. The free functions at
 * the top turn dates, numbers and name variants into text and serve the other tables too.
 */
#include "results/pupil_table_model.h"

#include <QCollator>
#include <QColor>
#include <QLocale>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include "qt_bridge/qt_text.h"
#include "quiz/class_results/class_order.h"
#include "quiz/class_results/pupil_name.h"

namespace testolet::results {

QString russianDate(const std::optional<quiz::CalendarDate>& date) {
    return date ? qtText(quiz::russianDateText(*date)) : QStringLiteral("—");
}

QString decimal(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace('.', ',');
}

QString variantsText(const quiz::PupilSummary& pupil) {
    // A single variant has nothing to be compared with, so the text is empty; from two on, each is
    // listed with its number of tests.
    if (pupil.variants.size() < 2) {
        return {};
    }
    QStringList names;
    for (const quiz::NameVariant& variant : pupil.variants) {
        names << QStringLiteral("«%1» (%2)").arg(qtText(variant.name)).arg(variant.tests);
    }
    return names.join(QStringLiteral("; "));
}

namespace {

// The place of each value in the order before sorts them, equal values on one place.
template <typename Before>
std::vector<int> ranks(std::size_t count, Before before) {
    // Indexes are sorted, not the values, so before is given two indexes. For the values B, A, B
    // the order starts with index 1 and the ranks come out as 1, 0, 1.
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), before);
    std::vector<int> rank(count);
    int place = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // After sorting, a neighbour is either later or equal; only a later one moves to the next
        // place. before must be a strict order, false for equal values, or both the sort and this
        // test break.
        if (i > 0 && before(order[i - 1], order[i])) {
            ++place;
        }
        rank[order[i]] = place;
    }
    return rank;
}

}  // namespace

void PupilTableModel::setPupils(std::vector<quiz::PupilSummary> pupils) {
    // Views drop their indexes at a reset. The list, the shown rows and the ranks change together
    // inside it, so no view reads a mix of old and new.
    beginResetModel();
    pupils_ = std::move(pupils);
    // A new list starts with all its pupils shown in the order given; an earlier choice of rows is
    // dropped, as its indexes belonged to the old list.
    shown_.resize(pupils_.size());
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        shown_[i] = i;
    }
    // The name as pupilKey evens it out, in the language's order: collation keys worked out
    // once per name, then compared as bytes, rather than every name collated at every
    // comparison of a sort.
    const QCollator collator;
    std::vector<QCollatorSortKey> names;
    names.reserve(pupils_.size());
    for (const quiz::PupilSummary& pupil : pupils_) {
        names.push_back(collator.sortKey(testolet::qtText(quiz::pupilKey(pupil.name))));
    }
    nameRanks_ = ranks(pupils_.size(), [&](std::size_t a, std::size_t b) {
        return names[a].compare(names[b]) < 0;
    });
    // Ranks cover the whole list, not just the rows shown, so they stay right whatever showRows
    // picks later.
    classRanks_ = ranks(pupils_.size(), [&](std::size_t a, std::size_t b) {
        return quiz::classBefore(pupils_[a].className, pupils_[b].className);
    });
    endResetModel();
}

// rows holds indexes into pupils_ as last set, and data uses them without a check, so they must be
// worked out again after setPupils.
void PupilTableModel::showRows(std::vector<std::size_t> rows) {
    beginResetModel();
    shown_ = std::move(rows);
    endResetModel();
}

// Gives copies in the order of shown_, which is not the order a view sorted them in.
std::vector<quiz::PupilSummary> PupilTableModel::shownPupils() const {
    std::vector<quiz::PupilSummary> shown;
    shown.reserve(shown_.size());
    for (const std::size_t index : shown_) {
        shown.push_back(pupils_[index]);
    }
    return shown;
}

int PupilTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows under a row, so a valid parent gets 0; columnCount keeps to the same
    // rule.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int PupilTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

namespace {

QVariant dayOf(const std::optional<quiz::CalendarDate>& date) {
    // A day is compared as a number, since the text 02.01.2024 would sort before 31.12.2023.
    // Without a date the value is still a number, -1, and not an empty QVariant.
    return date ? QVariant(static_cast<qlonglong>(quiz::daysSinceEpoch(*date))) : QVariant(-1LL);
}

// Gives numbers where displayText gives text: as text, 10,0 % would come before 9,0 %. Name and
// class are not handled here, because data takes their ranks.
QVariant sortValue(const quiz::PupilSummary& pupil, int column) {
    switch (column) {
        case PupilTableModel::Variants:
            return static_cast<int>(pupil.variants.size());
        case PupilTableModel::Tests:
            return static_cast<int>(pupil.tests.size());
        case PupilTableModel::Questions:
            return pupil.questions;
        case PupilTableModel::ShareRight:
            return pupil.shareRight;
        case PupilTableModel::AverageGrade:
            return pupil.averageGrade;
        case PupilTableModel::LastGrade:
            // A pupil without a grade counts as 0 and so sorts below those with one.
            return pupil.lastGrade.value_or(0);
        case PupilTableModel::FirstDate:
            return dayOf(pupil.firstDate);
        case PupilTableModel::LastDate:
            return dayOf(pupil.lastDate);
        case PupilTableModel::Trend:
            return pupil.trend ? pupil.trend->change : 1e9;  // too few tests: last
        default:
            return {};
    }
}

// «−33,0 снижение»: percentage points, with a sign; «—» below the tests a trend needs.
QString trendText(const std::optional<quiz::ShareTrend>& trend) {
    if (!trend) {
        return QStringLiteral("—");
    }
    // change is already in percentage points and isn't multiplied by 100. decimal writes a hyphen
    // before a negative number, replaced here by a true minus sign; a change of 0 gets no sign.
    const QString points = (trend->change > 0 ? QStringLiteral("+") : QString()) +
                           decimal(trend->change, 1).replace(u'-', u'−');
    return trend->falling ? points + QStringLiteral(" снижение") : points;
}

QVariant displayText(const quiz::PupilSummary& pupil, int column) {
    switch (column) {
        case PupilTableModel::Name:
            return qtText(pupil.name);
        case PupilTableModel::Class:
            return qtText(pupil.className);
        case PupilTableModel::Variants:
            return variantsText(pupil);
        case PupilTableModel::Tests:
            return static_cast<int>(pupil.tests.size());
        case PupilTableModel::Questions:
            return pupil.questions;
        case PupilTableModel::ShareRight:
            // shareRight is a fraction: 0.875 is shown as 87,5 %.
            return decimal(pupil.shareRight * 100, 1) + QStringLiteral(" %");
        case PupilTableModel::AverageGrade:
            // An average of 0 is taken to mean that there are no grades.
            return pupil.averageGrade > 0 ? decimal(pupil.averageGrade, 2) : QStringLiteral("—");
        case PupilTableModel::LastGrade:
            return pupil.lastGrade ? QString::number(*pupil.lastGrade) : QStringLiteral("—");
        case PupilTableModel::FirstDate:
            return russianDate(pupil.firstDate);
        case PupilTableModel::LastDate:
            return russianDate(pupil.lastDate);
        case PupilTableModel::Trend:
            return trendText(pupil.trend);
        default:
            return {};
    }
}

}  // namespace

QVariant PupilTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    // From here on at is the pupil's place in the full list; using the row instead would mix up
    // pupils as soon as some are hidden.
    const std::size_t at = shown_[static_cast<std::size_t>(index.row())];
    const quiz::PupilSummary& pupil = pupils_[at];
    switch (role) {
        case Qt::DisplayRole:
            return displayText(pupil, index.column());
        case kSortRole:
            // Ranks make a name or class comparison one of two integers, with equal values tied.
            return index.column() == Name    ? QVariant(nameRanks_[at])
                   : index.column() == Class ? QVariant(classRanks_[at])
                                             : sortValue(pupil, index.column());
        // The index in the full list, which stays the same when rows are hidden or a view sorts
        // them, so a caller can find the pupil from any row.
        case kPupilRole:
            return static_cast<int>(at);
        case Qt::TextAlignmentRole:
            // Numbers and dates go to the right. Variants comes after Tests in the columns but
            // holds text, so it is excepted by name.
            return index.column() >= Tests && index.column() != Variants
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return index.column() == Trend && pupil.trend && pupil.trend->falling
                       ? QVariant(QColor(0xB0, 0x00, 0x00))
                       : QVariant();
        case Qt::ToolTipRole:
            if (index.column() == Trend && pupil.trend) {
                return QStringLiteral("Верно в последних тестах: %1 %, в прежних: %2 %")
                    .arg(decimal(pupil.trend->recent, 1), decimal(pupil.trend->earlier, 1));
            }
            // A tooltip takes text that looks like markup for rich text, so the names are
            // converted to be shown as typed.
            return index.column() == Name && pupil.variants.size() > 1
                       ? Qt::convertFromPlainText(QStringLiteral("Имя записано по-разному: ") +
                                                  variantsText(pupil))
                       : QVariant();
        default:
            return {};
    }
}

QVariant PupilTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Looked up by section number, so the list must keep the order of the model's columns. The
    // line breaks keep columns with long titles narrow.
    static const QStringList headers = {
        QStringLiteral("Ученик"),
        QStringLiteral("Класс"),
        QStringLiteral("Тестов"),
        QStringLiteral("Вопросов"),
        QStringLiteral("Верно"),
        QStringLiteral("Средняя\nоценка"),
        QStringLiteral("Последняя\nоценка"),
        QStringLiteral("Первый\nтест"),
        QStringLiteral("Последний\nтест"),
        QStringLiteral("Изменение\nверных, %"),
        QStringLiteral("Варианты имени"),
    };
    // value gives an empty string for a section outside the list, where plain indexing would fail.
    return headers.value(section);
}

}  // namespace testolet::results
