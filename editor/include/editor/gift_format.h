#pragma once

#include <QList>
#include <QString>

#include "editor/import_report.h"
#include "editor/question.h"

namespace testolet::editor {

// Moodle's plain-text question format, GIFT, for the questions the trainer can ask: one
// question, exactly four options, one of them right ("=") and three wrong ("~"):
//
//   ::q01::[html]Тело брошено со скоростью v<sub>0</sub> = 20 м/с. {
//   =2 с
//   ~1 с
//   ~4 с
//   ~8 с
//   }
//
// Reading takes every such question as a typed one, in the file's order, and refuses every
// other (true or false, short answers, matching, numbers, essays, another count of options,
// weighted options) naming its line and why. Comments ("//") and categories are skipped;
// feedback ("#…") is dropped; the title ("::…::") is not kept, the trainer names its pictures
// itself. Text in [html] keeps its sub- and superscripts; other markup of it is dropped. TeX
// between \( and \) or $$ and $$, as Moodle shows formulas, becomes the editor's formulas.
ImportResult parseGift(const QString& text);

// The typed questions of set in GIFT, in [html] so that indices survive, formulas as TeX
// between \( and \), options in the editor's order. A question from a picture, or one without a
// right answer, cannot be written; it is left out and named in `left`, with the question's number
// in place of a line.
QString writeGift(const SetDraft& set, QList<Refusal>* left = nullptr);

}  // namespace testolet::editor
