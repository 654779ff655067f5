#pragma once

#include <QList>
#include <QString>

#include "editor/markup.h"

namespace testolet::editor {

// Formulas in a typed text, written as a physics teacher knows them from LaTeX:
//
//   \frac{m v^2}{2}   a fraction          \sqrt{v_x^2 + v_y^2}   a square root
//   \vec{F}_{упр}     a vector arrow      \bar{v}                an over-bar
//
// inside them "_" and "^" make indices, one character or a group in braces, and the commands
// nest. The x₂ and x² buttons' indices work inside them too. Outside a command the text is
// as before: a backslash, a brace or "_" there is only a character. A command not closed is
// left as the characters it was typed with.
struct FormulaItem {
    enum Kind { Glyphs, Fraction, Root, Vector, Overbar };
    Kind kind = Glyphs;
    QString text;  // Glyphs: the characters
    Script script = Script::Normal;
    QList<FormulaItem> first;   // the numerator, or what is under the root, arrow or bar
    QList<FormulaItem> second;  // the denominator
};

// The same items, nested alike.
bool sameFormula(const QList<FormulaItem>& a, const QList<FormulaItem>& b);

// A typed text cut into plain runs and formulas, in order; exactly one of the two is set.
struct TextPart {
    QList<Run> runs;
    QList<FormulaItem> formula;
};

QList<TextPart> splitFormulas(const QList<Run>& runs);

// A formula in TeX, as Moodle's MathJax shows it between \( and \): "\frac{m v^2}{2}".
QString formulaTex(const QList<FormulaItem>& formula);

// A formula as a pupil reads it aloud, without markup: "(m v²)/2", "√(v x² + v y²)",
// "вектор F упр", "v с чертой".
QString formulaWords(const QList<FormulaItem>& formula);

}  // namespace testolet::editor
