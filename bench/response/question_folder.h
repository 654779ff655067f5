#pragma once

#include <QSize>
#include <memory>
#include <string>

#include "temp_folder.h"

namespace testolet::bench {

using testolet::testing::TempFolder;

// The one picture file that every question of the set shows.
inline const std::string kPictureFile = "Вопрос.png";

// A fresh folder with a set of questions (100 unless told) that all show one picture of the
// given size, and a results journal of journalLines lines (none for 0).
std::shared_ptr<TempFolder> questionFolder(QSize picture, int journalLines = 0,
                                           int questions = 100);
// The same folder, written once for the whole run: a picture of many pixels or a journal of a
// million lines takes seconds to write.
std::shared_ptr<TempFolder> sharedQuestionFolder(QSize picture, int journalLines = 0,
                                                 int questions = 100);

}  // namespace testolet::bench
