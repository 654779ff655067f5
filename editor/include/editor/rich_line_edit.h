#pragma once

#include <QTextEdit>

#include "editor/markup.h"

namespace testolet::editor {

// A text field that shows sub- and superscripts as they will be drawn, and gives and takes
// its text in the readable markup of the source file.
class RichLineEdit : public QTextEdit {
    Q_OBJECT
  public:
    explicit RichLineEdit(int lines, QWidget* parent = nullptr);
    QString markup() const;
    void setMarkup(const QString& markup);  // without a change signal
    // Sub- or superscript for the selection, or for what is typed next; the same again ends it.
    void toggleScript(Script script);
    void insertSymbol(const QString& symbol);
    // "\frac{}{}" and the like (formula.h), the cursor in the first braces or around the
    // selection put there.
    void insertCommand(const QString& name, int arguments);

  signals:
    void markupEdited();
    void focused(RichLineEdit* self);
    void imagePasted(const QMimeData* data);  // a paste or drop of a picture with no text

  protected:
    void focusInEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    bool quiet_ = false;
};

}  // namespace testolet::editor
