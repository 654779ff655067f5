#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include "editor/formula.h"

namespace testolet::editor {

// The formula drawn in ink in font, on a transparent image for a line of a text document set
// in the same font: placed there with vertical-align: middle, the formula's baseline is the
// line's. Fractions keep the text size; one inside another is smaller, as are indices.
QImage formulaImage(const QList<FormulaItem>& formula, const QFont& font, const QColor& ink);

}  // namespace testolet::editor
