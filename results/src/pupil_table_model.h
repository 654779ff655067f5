#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "quiz/class_results/pupil_summary.h"

namespace testolet::results {

// One row per pupil. Qt::DisplayRole gives the Russian text, kSortRole a value that sorts
// as the column means (numbers as numbers, dates by day).
class PupilTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        Name,
        Class,
        Tests,
        Questions,
        ShareRight,
        AverageGrade,
        LastGrade,
        FirstDate,
        LastDate,
        Trend,
        Variants,
        ColumnCount
    };
    static constexpr int kSortRole = Qt::UserRole + 1;
    static constexpr int kPupilRole = Qt::UserRole + 2;  // the index into pupils()

    using QAbstractTableModel::QAbstractTableModel;

    void setPupils(std::vector<quiz::PupilSummary> pupils);
    const std::vector<quiz::PupilSummary>& pupils() const { return pupils_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<quiz::PupilSummary> pupils_;
    QStringList sortNames_;
};

// Texts shared by the table, the lists and the printout.
QString russianDate(const std::optional<quiz::CalendarDate>& date);
QString decimal(double value, int decimals);
QString variantsText(const quiz::PupilSummary& pupil);

}  // namespace testolet::results
