#pragma once

#include <QSize>
#include <memory>
#include <string>

#include "temp_folder.h"

namespace bench {

using testolet::testing::TempFolder;

// The one picture file that every question of the set shows.
inline const std::string kPictureFile = "Вопрос.png";

// A fresh folder with a 100-question set whose questions all show one picture of the given
// size, and a results journal of journalLines lines (none for 0).
std::shared_ptr<TempFolder> questionFolder(QSize picture, int journalLines = 0);

}  // namespace bench
