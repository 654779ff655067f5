#pragma once

#include <QFont>
#include <QString>

#include "layout.h"

namespace testolet {

// The design's face when it is installed with Cyrillic letters, else a face of the same kind
// that has them: Liberation Sans or Serif, then DejaVu Sans or Serif.
QString familyFor(layout::Face face);
// The face, the fractional point size and the weight of the design; no font gives the default.
QFont fontFor(const layout::Font& font);

}  // namespace testolet
