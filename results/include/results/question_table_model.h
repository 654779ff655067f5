#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <vector>

#include "quiz/class_results/question_statistics.h"

namespace testolet::results {

// One question version with what the tab shows beside its figures.
struct QuestionRow {
    quiz::QuestionStatistics figures;
    QImage thumbnail;             // null when the picture cannot be read
    QString pictureFailure;       // why, when it cannot
    bool pictureChanged = false;  // the file holds another version now
};

// One row per question version. Qt::DisplayRole gives the Russian text (file texts as plain
// text), Qt::DecorationRole the thumbnail in the picture column, kSortRole a value that sorts
// as the column means.
class QuestionTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        Picture,
        Version,
        Key,
        Asked,
        ShareRight,
        Option1,
        Option2,
        Option3,
        Option4,
        MostChosenWrong,
        Discrimination,
        MedianSeconds,
        Revealed,
        Flags,
        ColumnCount
    };
    static constexpr int kSortRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<QuestionRow> rows);
    const std::vector<QuestionRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<QuestionRow> rows_;
};

// The flags of a question as one text: «слишком трудный: верно 12 %; …».
QString flagsText(const quiz::QuestionStatistics& figures);

}  // namespace testolet::results
