#pragma once

#include <QString>

namespace testolet {

// The program's texts break lines with CR LF or a lone CR; Qt's widgets break them with LF.
inline QString withToolkitLineBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

}  // namespace testolet
