#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

namespace testolet {

// Gives the window its frame: caption, fixed client size, close box only, background and font.
void applyWindowDesign(QWidget& window);

// Creates every control of the design table inside the window, with its place, look and first
// state, and puts them in the design's stacking and tab order.
void buildControls(QWidget& window);

}  // namespace testolet
