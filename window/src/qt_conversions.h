#pragma once

#include <QColor>
#include <QString>
#include <string_view>

#include "layout.h"

// The window's conversions between the core's values and Qt's.
namespace testolet {

// A UTF-8 text of the core as a Qt string.
inline QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The program's texts break lines with CR LF or a lone CR; Qt's widgets break them with LF.
inline QString withToolkitLineBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// A text for a message box, a prompt or a text box: a Qt string with Qt's line breaks.
inline QString qtMultiLineText(std::string_view utf8) {
    return withToolkitLineBreaks(qtText(utf8));
}

inline QColor qtColour(layout::Colour colour) {
    return QColor::fromRgb(colour.rgb);
}

}  // namespace testolet
