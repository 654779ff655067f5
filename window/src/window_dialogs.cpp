/*
 * Shows modal message boxes and one-line prompts over an owner window and hands typed text back.
 * Callers pass and receive std::string; the conversion to and from Qt's strings happens here. Both
 * kinds of dialog live on the stack and block their caller in exec() until the user closes them.
 */
#include "window/window_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "layout.h"
#include "qt_bridge/qt_text.h"

namespace testolet {
namespace {

const QString kOk = QStringLiteral("ОК");
const QString kCancel = QStringLiteral("Отмена");
constexpr int kPromptWidth = 360;  // pixels; longer prompt lines wrap

// Any icon other than Information, Exclamation included, is shown as a warning.
QMessageBox::Icon boxIcon(quiz::MessageIcon icon) {
    return icon == quiz::MessageIcon::Information ? QMessageBox::Information : QMessageBox::Warning;
}

void execMessageBox(QMessageBox::Icon icon, const std::string& title, const std::string& text,
                    QWidget* owner) {
    QMessageBox box(icon, qtMultiLineText(title), qtMultiLineText(text), QMessageBox::Ok, owner);
    box.setObjectName("messageBox");
    box.setTextFormat(Qt::PlainText);  // names from files and from the pupil, line breaks kept
    box.button(QMessageBox::Ok)->setText(kOk);
    box.exec();
}

// A prompt: the wrapped text, one line to type into and the buttons OK and Cancel.
class PromptDialog : public QDialog {
  public:
    PromptDialog(const QString& prompt, const QString& title, const QString& text, QWidget* owner)
        : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setObjectName("promptDialog");
        setWindowTitle(title);
        setModal(true);
        auto* label = new QLabel(prompt, this);
        label->setObjectName("promptText");
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMinimumWidth(kPromptWidth);
        line_ = new QLineEdit(text, this);
        line_->setObjectName("promptLine");
        // The default text starts out selected, so typing replaces it at once.
        line_->selectAll();
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(kOk);
        buttons->button(QDialogButtonBox::Cancel)->setText(kCancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* column = new QVBoxLayout(this);
        column->addWidget(label);
        column->addWidget(line_);
        column->addWidget(buttons);
        // The dialog keeps to its layout's size hint and cannot be resized by hand; the label's
        // minimum width stops the wrapped text from collapsing into a narrow column.
        column->setSizeConstraint(QLayout::SetFixedSize);
    }

    QString typed() const { return line_->text(); }

  private:
    // Owned by the dialog as its Qt child, so it is not deleted here.
    QLineEdit* line_;
};

}  // namespace

WindowDialogs::WindowDialogs(QWidget* owner) : owner_(owner) {}

void WindowDialogs::showMessage(const std::string& prompt, quiz::MessageIcon icon,
                                const std::string& title) {
    execMessageBox(boxIcon(icon), title, prompt, owner_);
}

// Cancel, Esc and the close button give an empty string, the same as OK on an empty line, so a
// caller cannot tell them apart.
std::string WindowDialogs::askText(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) {
    PromptDialog dialog(qtMultiLineText(prompt), qtMultiLineText(title), qtText(defaultText),
                        owner_);
    return dialog.exec() == QDialog::Accepted ? utf8Text(dialog.typed()) : std::string();
}

}  // namespace testolet
