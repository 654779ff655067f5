#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

namespace testolet {

// Gives the window its frame: caption, fixed client size, close box only and background.
void applyWindowDesign(QWidget& window);

// Creates every control of the design table inside the window, with its place, look and first
// state, puts them in the design's stacking and tab order, and gives the window its font.
void buildControls(QWidget& window);

}  // namespace testolet
