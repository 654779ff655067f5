#pragma once

#include <QStringList>

#include "editor/import_report.h"

namespace testolet::editor {

// The largest image file taken from the teacher's disk.
inline constexpr qint64 kLargestImageFileBytes = 64 * 1024 * 1024;

// One question from a picture a file, in the order of the files' names as a person reads them
// ("2.png" before "10.png"), each picture used whole; their names are given by nameQuestions.
// A file that is not an image, is damaged, too large or unreadable is refused, named, with
// the reason.
ImportResult picturesFromFiles(const QStringList& paths);

}  // namespace testolet::editor
