#pragma once

#include <QString>
#include <vector>

#include "quiz/pupil_summary.h"

class QPrinter;

namespace testolet::results {

// The pupils' table as a document for paper or PDF: a heading (folder, filter), one row per
// pupil, and the date it was made.
QString pupilsTableHtml(const std::vector<quiz::PupilSummary>& pupils, const QString& heading);
void printPupilsTable(QPrinter& printer, const std::vector<quiz::PupilSummary>& pupils,
                      const QString& heading);

}  // namespace testolet::results
