#pragma once

#include <QList>
#include <QStringList>

#include "editor/question.h"
#include "quiz/questions/set_check.h"

namespace testolet::editor {

// How the right answers of a checked set spread and their longest run of one answer, in the
// labels the editor shows (А Б В Г or 1 2 3 4) and with the editor's question numbers:
// written[k] is the editor's index of the k-th question of the checked file.
QStringList answerSummary(const quiz::SetCheck& check, LabelStyle labels,
                          const QList<int>& written);

}  // namespace testolet::editor
