#include "pupil_table_model.h"

#include <QColor>
#include <QLocale>
#include <QStringList>
#include <QTextDocument>

#include "qt_bridge/qt_text.h"
#include "quiz/class_results/pupil_name.h"

namespace testolet::results {

QString russianDate(const std::optional<quiz::CalendarDate>& date) {
    return date ? qtText(quiz::russianDateText(*date)) : QStringLiteral("—");
}

QString decimal(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace('.', ',');
}

QString variantsText(const quiz::PupilSummary& pupil) {
    if (pupil.variants.size() < 2) {
        return {};
    }
    QStringList names;
    for (const quiz::NameVariant& variant : pupil.variants) {
        names << QStringLiteral("«%1» (%2)").arg(qtText(variant.name)).arg(variant.tests);
    }
    return names.join(QStringLiteral("; "));
}

void PupilTableModel::setPupils(std::vector<quiz::PupilSummary> pupils) {
    beginResetModel();
    pupils_ = std::move(pupils);
    // The name as pupilKey evens it out, worked out once rather than at every comparison.
    sortNames_.clear();
    sortNames_.reserve(static_cast<qsizetype>(pupils_.size()));
    for (const quiz::PupilSummary& pupil : pupils_) {
        sortNames_.push_back(qtText(quiz::pupilKey(pupil.name)));
    }
    endResetModel();
}

int PupilTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(pupils_.size());
}

int PupilTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

namespace {

QVariant dayOf(const std::optional<quiz::CalendarDate>& date) {
    return date ? QVariant(static_cast<qlonglong>(quiz::daysSinceEpoch(*date))) : QVariant(-1LL);
}

QVariant sortValue(const quiz::PupilSummary& pupil, int column) {
    switch (column) {
        case PupilTableModel::Name:
            return qtText(quiz::pupilKey(pupil.name));
        case PupilTableModel::Class:
            return qtText(pupil.className);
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
            return decimal(pupil.shareRight * 100, 1) + QStringLiteral(" %");
        case PupilTableModel::AverageGrade:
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
    const quiz::PupilSummary& pupil = pupils_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return displayText(pupil, index.column());
        case kSortRole:
            return index.column() == Name ? QVariant(sortNames_[index.row()])
                                          : sortValue(pupil, index.column());
        case kPupilRole:
            return index.row();
        case Qt::TextAlignmentRole:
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
    return headers.value(section);
}

}  // namespace testolet::results
