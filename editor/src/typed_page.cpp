/*
 * Builds the form for one question and turns edits into signals, storing no question data itself.
 * Edits travel outwards as whole markup strings or as figure and placement signals, while
 * showQuestion brings a draft back in. The palette and the fields share lastEdit_, the field that
 * last reported the focus, which decides where a chosen sign lands.
 */
#include "typed_page.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "editor/rich_line_edit.h"
#include "symbol_palette.h"

namespace testolet::editor {

// The order of the build calls is the order of the rows on screen. The palette's handlers read
// lastEdit_ only when they run, so they can be connected before buildFields creates the fields;
// the trailing stretch keeps the rows at the top.
TypedPage::TypedPage(QLineEdit* title, QWidget* parent) : QWidget(parent), title_(title) {
    auto* layout = new QVBoxLayout(this);
    buildPalette(layout);
    buildFields(layout);
    buildFigureRow(layout);
    layout->addStretch(1);
}

void TypedPage::buildPalette(QVBoxLayout* layout) {
    auto* palette = new SymbolPalette;
    layout->addWidget(palette);
    // The buttons never take the focus: a sign goes into the title while it has it, and the
    // title takes no indices or formulas.
    const auto titleFocused = [this] { return title_ && window()->focusWidget() == title_; };
    // titleFocused is captured by copy, because the local is gone once buildPalette returns. With
    // a null title_ it gives false, and signs go to lastEdit_.
    connect(palette, &SymbolPalette::symbolChosen, this, [this, titleFocused](const QString& s) {
        if (titleFocused()) {
            title_->insert(s);
        } else if (lastEdit_) {
            lastEdit_->insertSymbol(s);
        }
    });
    connect(palette, &SymbolPalette::scriptChosen, this, [this, titleFocused](Script script) {
        if (!titleFocused() && lastEdit_) {
            lastEdit_->toggleScript(script);
        }
    });
    connect(palette, &SymbolPalette::commandChosen, this,
            [this, titleFocused](const QString& name, int arguments) {
                if (!titleFocused() && lastEdit_) {
                    lastEdit_->insertCommand(name, arguments);
                }
            });
    auto* subKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+=")), this);
    connect(subKey, &QShortcut::activated, this, [this] {
        if (lastEdit_) {
            lastEdit_->toggleScript(Script::Sub);
        }
    });
    auto* superKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+=")), this);
    connect(superKey, &QShortcut::activated, this, [this] {
        if (lastEdit_) {
            lastEdit_->toggleScript(Script::Super);
        }
    });
}

void TypedPage::buildFields(QVBoxLayout* layout) {
    layout->addWidget(new QLabel(QStringLiteral("Текст вопроса:")));
    text_ = new RichLineEdit(4);
    text_->setObjectName(QStringLiteral("questionText"));
    layout->addWidget(text_);
    connect(text_, &RichLineEdit::markupEdited, this, [this] { emit textEdited(text_->markup()); });
    auto* grid = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        optionLabels_[k] = new QLabel;
        options_[k] = new RichLineEdit(1);
        options_[k]->setObjectName(QStringLiteral("option%1").arg(k + 1));
        grid->addWidget(optionLabels_[k], k, 0);
        grid->addWidget(options_[k], k, 1);
        // k is captured by value, as each handler outlives its loop step. The signal counts from 0
        // but the object name from 1: the first field is "option1" and emits optionEdited(0, …).
        connect(options_[k], &RichLineEdit::markupEdited, this,
                [this, k] { emit optionEdited(k, options_[k]->markup()); });
    }
    layout->addLayout(grid);
    for (RichLineEdit* e : {text_, options_[0], options_[1], options_[2], options_[3]}) {
        // Only these five fields change lastEdit_, so it keeps its value while the title or the
        // placement box has the focus.
        connect(e, &RichLineEdit::focused, this, [this](RichLineEdit* self) { lastEdit_ = self; });
        connect(e, &RichLineEdit::imagePasted, this, &TypedPage::imagePasted);
    }
    // Gives the palette a target before any field has had the focus.
    lastEdit_ = text_;
}

void TypedPage::buildFigureRow(QVBoxLayout* layout) {
    auto* figureRow = new QHBoxLayout;
    figureName_ = new QLabel;
    // Otherwise QLabel guesses the format, and a file name holding something like "<b>" could be
    // shown as formatting.
    figureName_->setTextFormat(Qt::PlainText);
    auto* choose = new QPushButton(QStringLiteral("Рисунок…"));
    choose->setObjectName(QStringLiteral("chooseFigure"));
    auto* remove = new QPushButton(QStringLiteral("Без рисунка"));
    placement_ = new QComboBox;
    placement_->setObjectName(QStringLiteral("placement"));
    placement_->addItems({QStringLiteral("справа от текста"), QStringLiteral("под текстом")});
    figureRow->addWidget(new QLabel(QStringLiteral("Рисунок:")));
    figureRow->addWidget(figureName_, 1);
    figureRow->addWidget(placement_);
    figureRow->addWidget(choose);
    figureRow->addWidget(remove);
    layout->addLayout(figureRow);
    // Both buttons only pass the click on; the name shown changes when showQuestion is next
    // called.
    connect(choose, &QPushButton::clicked, this, &TypedPage::figureWanted);
    connect(remove, &QPushButton::clicked, this, &TypedPage::figureRemoved);
    // activated comes only from a user's choice, so setCurrentIndex in showQuestion does not emit
    // placementChosen. Index 1 must stay the "below" item here, in addItems and in showQuestion.
    connect(placement_, &QComboBox::activated, this, [this](int index) {
        emit placementChosen(index == 1 ? FigurePlacement::Below : FigurePlacement::Beside);
    });
}

void TypedPage::setLabels(LabelStyle labels) {
    for (int k = 0; k < 4; ++k) {
        optionLabels_[k]->setText(optionLabel(labels, k) + u')');
    }
}

void TypedPage::showQuestion(const QuestionDraft& q) {
    text_->setMarkup(q.text);
    for (int k = 0; k < 4; ++k) {
        options_[k]->setMarkup(q.options[k]);
    }
    figureName_->setText(q.figureFile.isEmpty() ? QStringLiteral("нет") : q.figureFile);
    placement_->setCurrentIndex(q.placement == FigurePlacement::Below ? 1 : 0);
}

void TypedPage::focusText() {
    text_->setFocus();
}

}  // namespace testolet::editor
