#pragma once

#include <QRect>
#include <QSize>

namespace testolet {

// Room kept above a centred window for the title bar the window system adds, in pixels.
inline constexpr int kTitleBarRoom = 30;

// Whether the window, centred on the available area, keeps its title bar on the area: it is as
// narrow as the area, and the space left above it holds a title bar. Otherwise the window belongs
// at the area's top-left corner.
constexpr bool fitsCentred(QSize window, QRect area) {
    return window.width() <= area.width() && window.height() + 2 * kTitleBarRoom <= area.height();
}

}  // namespace testolet
