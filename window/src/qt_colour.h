#pragma once

#include <QColor>

#include "layout.h"

namespace testolet {

// A colour of the window's layout as Qt's.
inline QColor qtColour(layout::Colour colour) {
    return QColor::fromRgb(colour.rgb);
}

}  // namespace testolet
