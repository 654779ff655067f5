#pragma once

#include "editor/question.h"

class QPagedPaintDevice;

namespace testolet::editor {

// How many questions go on one A4 page: each picture at about 15 cm across, readable on paper.
inline constexpr int kQuestionsPerPage = 4;

// Puts the set on the pages of device as the pupils see it: the title on the first page, then
// each question's picture as the trainer shows it, numbered, kQuestionsPerPage to a page;
// then the answer key on a page of its own. A question that cannot be drawn says why in its
// place. Pages are A4, upright. Returns the number of pages; 0 when the device cannot be
// painted on.
int printSet(const SetDraft& set, QPagedPaintDevice& device);

}  // namespace testolet::editor
