#include "build_controls.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "fonts.h"
#include "frame_box.h"
#include "layout.h"
#include "picture_box.h"
#include "qt_bridge/qt_text.h"
#include "qt_colour.h"
#include "window/answer_button.h"

namespace testolet {
namespace {

using layout::Align;
using layout::Border;
using layout::Colour;
using layout::Control;
using layout::Kind;

// Text boxes and frames measure their text as they are built, in the font they have then: a
// text box in the toolkit's default font (its line control's own) and then its parent's, a frame
// its title in its parent's. Built with both already their own, they make no font engine for a
// font that no control shows, which would also read one more font file. The default is the
// toolkit's again as soon as the control is built, before any dialog could take it.
template <class Widget>
Widget* builtInItsFont(const QString& text, const QFont& font, QWidget* container) {
    const QFont usual = QApplication::font();
    QApplication::setFont(font);
    QWidget holder;
    holder.setFont(font);
    auto* widget = new Widget(text, &holder);
    widget->setFont(font);
    widget->setParent(container);
    QApplication::setFont(usual);
    return widget;
}

QWidget* createWidget(const Control& control, const QFont& font, QWidget* container,
                      int& answerIndex) {
    const QString caption = qtText(control.caption);
    switch (control.kind) {
        case Kind::Button:
            return new QPushButton(caption, container);
        case Kind::Label: {
            auto* label = new QLabel(caption, container);
            label->setTextFormat(Qt::PlainText);  // the title comes from the question file
            return label;
        }
        case Kind::TextBox:
            return builtInItsFont<QLineEdit>(caption, font, container);
        case Kind::TextArea: {
            auto* list = builtInItsFont<QPlainTextEdit>(caption, font, container);
            list->setLineWrapMode(QPlainTextEdit::NoWrap);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            list->setTabChangesFocus(true);  // Tab goes on to the next control
            return list;
        }
        case Kind::PictureBox:
            return new PictureBox(container);
        case Kind::Frame:
            return builtInItsFont<FrameBox>(caption, font, container);
        case Kind::OptionButton:
            return new QRadioButton(caption, container);
        case Kind::AnswerButton: {
            auto* button = new AnswerButton(++answerIndex, container);
            button->setText(caption);
            button->setBackground(qtColour(control.background));
            return button;
        }
    }
    return nullptr;
}

// Text boxes draw on the base colour; every other kind on the window colour.
void applyColours(QWidget& widget, const Control& control) {
    if (control.kind == Kind::AnswerButton) {
        return;  // the answer button keeps its own colours
    }
    const bool textBox = control.kind == Kind::TextBox || control.kind == Kind::TextArea;
    QPalette colours = widget.palette();
    if (control.text.use == Colour::Use::Rgb) {
        colours.setColor(textBox ? QPalette::Text : QPalette::WindowText, qtColour(control.text));
    }
    if (control.background.use == Colour::Use::Rgb) {
        colours.setColor(textBox ? QPalette::Base : QPalette::Window, qtColour(control.background));
        if (!textBox) {
            widget.setBackgroundRole(QPalette::Window);  // buttons would fill with their own role
            widget.setAutoFillBackground(true);
        }
    }
    widget.setPalette(colours);
}

Qt::Alignment horizontal(Align align) {
    switch (align) {
        case Align::Left:
            return Qt::AlignLeft;
        case Align::Right:
            return Qt::AlignRight;
        case Align::None:
        case Align::Centre:
            break;
    }
    return Qt::AlignHCenter;
}

// A single border is drawn sunken; the toolkit draws the borders of buttons and frames.
void applyAlignmentAndBorder(QWidget& widget, const Control& control) {
    const bool single = control.border == Border::Single;
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
        line->setAlignment(horizontal(control.align) | Qt::AlignVCenter);
        line->setFrame(single);
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {  // also answer buttons, pictures
        if (control.align != Align::None) {
            const bool answer = control.kind == Kind::AnswerButton;
            label->setAlignment(horizontal(control.align) |
                                (answer ? Qt::AlignVCenter : Qt::AlignTop));
        }
        label->setFrameStyle(single ? QFrame::WinPanel | QFrame::Sunken : QFrame::NoFrame);
    }
}

void applyState(QWidget& widget, unsigned state) {
    if (state & layout::Disabled) {
        widget.setEnabled(false);
    }
    if (state & layout::Hidden) {
        widget.setVisible(false);
    }
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
        line->setReadOnly(state & layout::ReadOnly);
    }
    if (auto* option = qobject_cast<QRadioButton*>(&widget)) {
        option->setChecked(state & layout::Selected);
    }
}

// Child positions count from the inside of a picture box's border, as in the design.
QPoint origin(const QWidget* container) {
    const auto* box = qobject_cast<const QFrame*>(container);
    const int border = qobject_cast<const PictureBox*>(container) ? box->frameWidth() : 0;
    return {border, border};
}

void place(QWidget& widget, const Control& control) {
    const QPoint offset = origin(widget.parentWidget());
    const QRect design(offset.x() + layout::pixels(control.left),
                       offset.y() + layout::pixels(control.top), layout::pixels(control.width),
                       layout::pixels(control.height));
    widget.setGeometry(design);
    if (auto* box = qobject_cast<PictureBox*>(&widget)) {
        box->setDesignGeometry(design);
    }
}

struct Placed {
    const Control* control;
    QWidget* widget;
};

// The control named first in the stacking order lies on top of its siblings. Raising every
// control, the lowest first, orders each group of siblings.
void stack(std::vector<Placed> placed) {
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.control->stack > b.control->stack; });
    for (const Placed& p : placed) {
        p.widget->raise();
    }
}

// Tab visits the controls that can take the focus in the order of their tab positions.
void chainTabs(std::vector<Placed> placed) {
    std::erase_if(placed,
                  [](const Placed& p) { return !(p.widget->focusPolicy() & Qt::TabFocus); });
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.control->tab < b.control->tab; });
    for (std::size_t i = 1; i < placed.size(); ++i) {
        QWidget::setTabOrder(placed[i - 1].widget, placed[i].widget);
    }
}

}  // namespace

void applyWindowDesign(QWidget& window) {
    window.setWindowTitle(qtText(layout::kCaption));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(layout::pixels(layout::kClientWidth),
                        layout::pixels(layout::kClientHeight));
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, qtColour(layout::kBackground));
    window.setPalette(colours);
    window.setAutoFillBackground(true);
}

void buildControls(QWidget& window) {
    QHash<QString, QWidget*> byName;
    std::vector<Placed> placed;
    int answerIndex = 0;
    for (const Control& control : layout::kControls) {
        QWidget* container =
            control.container.empty() ? &window : byName.value(qtText(control.container));
        const bool ownFont = control.font.face != layout::Face::None;
        const QFont font = ownFont ? fontFor(control.font) : window.font();
        QWidget* widget = createWidget(control, font, container, answerIndex);
        widget->setObjectName(qtText(control.name));
        widget->setAccessibleName(qtText(control.accessibleName));
        if (ownFont) {
            widget->setFont(font);
        }
        applyColours(*widget, control);
        applyAlignmentAndBorder(*widget, control);
        place(*widget, control);
        applyState(*widget, control.state);
        byName.insert(widget->objectName(), widget);
        placed.push_back({&control, widget});
    }
    stack(placed);
    chainTabs(placed);
    // Every control with text has a font of its own, so the window's font shows nowhere at the
    // start. Set before the controls, it would be laid out (and its font engine made) in each
    // text box as the box is built, only to be replaced at once by the box's own font.
    window.setFont(fontFor(layout::kDefaultFont));
}

}  // namespace testolet
