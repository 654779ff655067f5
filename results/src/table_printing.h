#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "quiz/class_results/pupil_summary.h"

class QPagedPaintDevice;

namespace testolet::results {

// The pupils' table as a document for paper or PDF: the heading (its first line as the title:
// the set's title; then the folder, the filter, the date it was made), one row per pupil, and
// the charts below. Every text is shown as it stands, never read as markup.
QString pupilsTableHtml(const std::vector<quiz::PupilSummary>& pupils, const QStringList& heading,
                        qsizetype charts = 0, int chartWidth = 0);
void printPupilsTable(QPagedPaintDevice& device, const std::vector<quiz::PupilSummary>& pupils,
                      const QStringList& heading, const QList<QImage>& charts = {});

}  // namespace testolet::results
