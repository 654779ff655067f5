#pragma once

#include <QSize>
#include <memory>

#include "temp_folder.h"

namespace bench {

// A fresh folder with a 100-question set whose questions all show one picture of the given
// size, and a results journal of journalLines lines (none for 0).
std::shared_ptr<TempFolder> questionFolder(QSize picture, int journalLines = 0);

}  // namespace bench
