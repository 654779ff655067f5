/*
 * Tells plain text from rich by pixels: a hidden second label takes over the look of the first,
 * and both are grabbed and compared.
 */
#include "plain_text_check.h"

#include <QImage>
#include <QLabel>

namespace testolet::testing {

bool rendersAsPlainText(QLabel& label) {
    QLabel twin;
    twin.setAttribute(Qt::WA_DontShowOnScreen);
    // With the format fixed, "<b>x</b>" is drawn with its tags, unlike in a label that renders it
    // bold.
    twin.setTextFormat(Qt::PlainText);
    twin.setText(label.text());
    twin.setFont(label.font());
    twin.setPalette(label.palette());
    twin.setAutoFillBackground(label.autoFillBackground());
    twin.setBackgroundRole(label.backgroundRole());
    twin.setStyleSheet(label.styleSheet());
    twin.setFrameStyle(label.frameStyle());
    twin.setAlignment(label.alignment());
    twin.setWordWrap(label.wordWrap());
    twin.setTextInteractionFlags(label.textInteractionFlags());
    twin.setMargin(label.margin());
    twin.setIndent(label.indent());
    twin.setContentsMargins(label.contentsMargins());
    twin.resize(label.size());
    const auto image = [](QWidget& widget) {
        // QImage equality also compares formats, so both are brought to one without alpha.
        return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    return image(twin) == image(label);
}

}  // namespace testolet::testing
