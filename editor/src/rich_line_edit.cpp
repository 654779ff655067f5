/*
 * A text field whose content travels as markup strings: setMarkup() parses markup into formatted
 * runs in the document, and markup() turns the document back into markup. A change of the text is
 * announced through markupEdited, except while setMarkup() loads content. The toggle and insert
 * methods work at the text cursor and then give the keyboard focus back to the field.
 */
#include "editor/rich_line_edit.h"

#include <QFontMetrics>
#include <QMimeData>

namespace testolet::editor {

RichLineEdit::RichLineEdit(int lines, QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    setFont(f);
    setFixedHeight(QFontMetrics(f).lineSpacing() * lines + 14);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!quiet_) {
            emit markupEdited();
        }
    });
}

QString RichLineEdit::markup() const {
    return toMarkup(runsOf(*document()));
}

void RichLineEdit::setMarkup(const QString& markup) {
    // Equal markup leaves the document alone, so the cursor and the undo history, which clear()
    // would reset, survive.
    if (markup == this->markup()) {
        return;
    }
    // Both clear() and the insertion fire textChanged; without the flag a load would look like
    // typing.
    quiet_ = true;
    clear();
    QTextCursor cursor(document());
    insertRuns(cursor, parseMarkup(markup));
    setCurrentCharFormat(QTextCharFormat());
    quiet_ = false;
}

void RichLineEdit::toggleScript(Script script) {
    const auto wanted =
        script == Script::Sub ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignSuperScript;
    QTextCharFormat format;
    format.setVerticalAlignment(
        currentCharFormat().verticalAlignment() == wanted ? QTextCharFormat::AlignNormal : wanted);
    mergeCurrentCharFormat(format);
    setFocus();
}

void RichLineEdit::insertSymbol(const QString& symbol) {
    insertPlainText(symbol);
    setFocus();
}

// The selection becomes the first argument and the cursor ends up behind it: "frac" with 2
// arguments over a selected "x" gives "\frac{x}{}", cursor after the x. At least one pair of
// braces is written, even for 0 arguments.
void RichLineEdit::insertCommand(const QString& name, int arguments) {
    QTextCursor cursor = textCursor();
    const QString selected = cursor.selectedText();
    QTextCharFormat normal = cursor.charFormat();
    normal.setVerticalAlignment(QTextCharFormat::AlignNormal);
    cursor.insertText(u'\\' + name + u'{' + selected, normal);
    const int inside = cursor.position();
    QString rest = QStringLiteral("}");
    for (int k = 1; k < arguments; ++k) {
        rest += QStringLiteral("{}");
    }
    cursor.insertText(rest, normal);
    cursor.setPosition(inside);
    setTextCursor(cursor);
    setFocus();
}

void RichLineEdit::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit focused(this);
}

bool RichLineEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void RichLineEdit::insertFromMimeData(const QMimeData* source) {
    // Text wins over an image when the source carries both.
    if (source->hasText() && !source->text().isEmpty()) {
        insertPlainText(source->text());  // the formatting of other programs is not taken
    } else if (source->hasImage()) {
        emit imagePasted(source);
    }
}

}  // namespace testolet::editor
