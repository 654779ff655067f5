#pragma once

#include <QWidget>

#include "editor/markup.h"

namespace testolet::editor {

// Every sign a physics question needs in sight, in two rows of buttons that never take the
// focus: indices and formulas, the signs, then Greek letters. A click says what to put into the
// field being edited; the field keeps the focus and its cursor.
class SymbolPalette : public QWidget {
    Q_OBJECT
  public:
    explicit SymbolPalette(QWidget* parent = nullptr);

  signals:
    // Indices and formulas, which only a question's text and options take.
    void scriptChosen(Script script);
    void commandChosen(const QString& name, int arguments);  // "frac" with its 2 braces
    // A sign, which a plain field such as the set's title takes too.
    void symbolChosen(const QString& symbol);
};

}  // namespace testolet::editor
