#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

// The core's texts are UTF-8 in std::string; Qt's are UTF-16 in QString. Both ways follow the
// core's rule for what is no text: each byte that starts no valid UTF-8 sequence becomes one
// U+FFFD, and so does each UTF-16 unit that is no character (a lone surrogate).
namespace testolet {

// A UTF-8 text of the core as a Qt string.
QString qtText(std::string_view utf8);

// A Qt string as the core's UTF-8 text.
std::string utf8Text(const QString& text);

// The program's texts break lines with CR LF or a lone CR; Qt's widgets break them with LF.
QString withToolkitLineBreaks(QString text);

// A text for a message box, a prompt or a text box: a Qt string with Qt's line breaks.
QString qtMultiLineText(std::string_view utf8);

// Bytes (a file's contents, not a text) from the core into Qt and back, unchanged.
QByteArray qtBytes(std::string_view bytes);
std::string byteString(const QByteArray& bytes);

}  // namespace testolet
