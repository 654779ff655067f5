#include "qt_bridge/qt_text.h"

namespace testolet {

QString qtText(std::string_view utf8) {
    // Qt's decoder replaces each byte of an invalid sequence by its own U+FFFD, as the core does.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string utf8Text(const QString& text) {
    // Qt's encoder writes a lone surrogate as '?'; the core writes U+FFFD.
    QString whole = text;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole.at(i).isHighSurrogate() && i + 1 < whole.size() &&
            whole.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (whole.at(i).isSurrogate()) {
            whole[i] = QChar::ReplacementCharacter;
        }
    }
    return byteString(whole.toUtf8());
}

QString withToolkitLineBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QString qtMultiLineText(std::string_view utf8) {
    return withToolkitLineBreaks(qtText(utf8));
}

QByteArray qtBytes(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string byteString(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace testolet
