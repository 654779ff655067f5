#pragma once

#include <QString>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/pupil_summary.h"

class QTableView;
class QTableWidget;

namespace testolet::results {

// One line of text a row, the last column taking the room left.
void compactRows(QTableView* table);

// The tests of one pupil: date, time, name as typed, counts, grade, line and file.
QTableWidget* pupilTestsTable();
void fillPupilTests(QTableWidget* table, const std::vector<quiz::TestRecord>& records,
                    const quiz::PupilSummary* pupil);

// The entries that are no records, each with its file and line.
QTableWidget* otherLinesTable();
void fillOtherLines(QTableWidget* table, const std::vector<quiz::OtherLine>& others);

}  // namespace testolet::results
