/*
 * Builds a grid of small buttons for indices, formula commands and single signs, and turns each
 * click into one of three signals. The palette knows nothing of the field being edited: whoever
 * connects to the signals does the inserting. All the work is in the constructor, where the
 * position handed to the local button helper decides the row and column, so the three groups must
 * use positions that don't overlap.
 */
#include "symbol_palette.h"

#include <QGridLayout>
#include <QToolButton>

namespace testolet::editor {
namespace {

const QStringList kSymbols = {
    QStringLiteral("Δ"), QStringLiteral("λ"), QStringLiteral("ρ"), QStringLiteral("μ"),
    QStringLiteral("Ω"), QStringLiteral("°"), QStringLiteral("·"), QStringLiteral("×"),
    QStringLiteral("≈"), QStringLiteral("≤"), QStringLiteral("≥"), QStringLiteral("√"),
    QStringLiteral("→"), QStringLiteral("α"), QStringLiteral("β"), QStringLiteral("γ"),
    QStringLiteral("ε"), QStringLiteral("η"), QStringLiteral("θ"), QStringLiteral("ν"),
    QStringLiteral("π"), QStringLiteral("σ"), QStringLiteral("τ"), QStringLiteral("φ"),
    QStringLiteral("ω"), QStringLiteral("Φ"), QStringLiteral("±"), QStringLiteral("∞")};

// The 2 index buttons, 4 formulas and 28 signs make 34, which is two full rows of 17. One more
// sign would start a third row.
constexpr int kPaletteColumns = 17;

}  // namespace

SymbolPalette::SymbolPalette(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    // The button is created without a parent; adding it to the grid of this widget gives it one,
    // which then owns it. Position 20 goes to row 20 / 17 = 1, column 20 % 17 = 3.
    const auto button = [&](const QString& text, const QString& tip, int at, auto chosen) {
        auto* b = new QToolButton;
        b->setText(text);
        b->setToolTip(tip);
        b->setMinimumSize(24, 24);  // wider where a sign needs it
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::NoFocus);  // the text field keeps the focus and the cursor
        connect(b, &QToolButton::clicked, this, chosen);
        grid->addWidget(b, at / kPaletteColumns, at % kPaletteColumns);
        return b;
    };
    button(QStringLiteral("x₂"), QStringLiteral("Нижний индекс (Ctrl+=): v₀"), 0, [this] {
        emit scriptChosen(Script::Sub);
    })->setObjectName(QStringLiteral("subscript"));
    button(QStringLiteral("x²"), QStringLiteral("Верхний индекс (Ctrl+Shift+=): x², 10⁵"), 1,
           [this] { emit scriptChosen(Script::Super); })
        ->setObjectName(QStringLiteral("superscript"));
    // Formulas: the command typed with its braces, the cursor in the first of them.
    const struct {
        const char* face;
        const char* name;
        int arguments;
        const char* tip;
    } formulas[] = {
        {"a/b", "frac", 2, "Дробь: \\frac{числитель}{знаменатель}"},
        {"√x", "sqrt", 1, "Корень: \\sqrt{v_x^2 + v_y^2}"},
        {"→a", "vec", 1, "Вектор: \\vec{F}"},
        {"ā", "bar", 1, "Черта сверху: \\bar{v}"},
    };
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(formulas[i].name);
        // Copied into locals and captured by value, since the click comes long after the formulas
        // array is gone.
        const int arguments = formulas[i].arguments;
        button(QString::fromUtf8(formulas[i].face), QString::fromUtf8(formulas[i].tip), i + 2,
               [this, name, arguments] { emit commandChosen(name, arguments); })
            ->setObjectName(QStringLiteral("formula-") + name);
    }
    // Positions 0 and 1 are the indices and 2 to 5 the formulas, so signs start at 6.
    for (int i = 0; i < kSymbols.size(); ++i) {
        const QString symbol = kSymbols[i];
        button(symbol, QStringLiteral("Вставить «%1»").arg(symbol), i + 6,
               [this, symbol] { emit symbolChosen(symbol); });
    }
    // One width for all, so that the two rows line up.
    int widest = 0;
    // Runs after the last button is added, as the widest face can be in any group. The fixed size
    // policy then holds each button at that minimum.
    for (int i = 0; i < grid->count(); ++i) {
        widest = std::max(widest, grid->itemAt(i)->widget()->sizeHint().width());
    }
    for (int i = 0; i < grid->count(); ++i) {
        grid->itemAt(i)->widget()->setMinimumWidth(widest);
    }
    // Columns in use are 0 to 16. The empty column 17 takes the spare width, so the buttons stay
    // together at the left.
    grid->setColumnStretch(kPaletteColumns, 1);
}

}  // namespace testolet::editor
