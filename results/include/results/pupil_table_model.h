#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "quiz/class_results/pupil_summary.h"

namespace testolet::results {

// One row per pupil shown, of all the pupils summed up. Qt::DisplayRole gives the Russian
// text, kSortRole a value that sorts as the column means (numbers as numbers, dates by day,
// names as the language sorts them, classes as a school counts them). A keystroke in the
// filter only chooses the rows shown: nothing is summed or converted again.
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

    // Every pupil, all of them shown.
    void setPupils(std::vector<quiz::PupilSummary> pupils);
    const std::vector<quiz::PupilSummary>& pupils() const { return pupils_; }
    // The rows shown: indices into pupils(), in their order.
    void showRows(std::vector<std::size_t> rows);
    bool showsAll() const { return shown_.size() == pupils_.size(); }
    // The pupil of a row shown.
    const quiz::PupilSummary& pupil(int row) const {
        return pupils_[shown_[static_cast<std::size_t>(row)]];
    }
    // Copies of the pupils shown.
    std::vector<quiz::PupilSummary> shownPupils() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<quiz::PupilSummary> pupils_;
    std::vector<std::size_t> shown_;
    std::vector<int> nameRanks_;   // of pupils_: the place of each name in the language's order
    std::vector<int> classRanks_;  // of pupils_: the place of each class in the school's order
};

// Texts shared by the table, the lists and the printout.
QString russianDate(const std::optional<quiz::CalendarDate>& date);
QString decimal(double value, int decimals);
QString variantsText(const quiz::PupilSummary& pupil);

}  // namespace testolet::results
