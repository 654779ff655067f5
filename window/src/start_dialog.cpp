/*
 * Asks the user how to go on when no set could be opened, and lets them pick a folder.
 * StartDialogPrompt keeps one StartDialog and shows it again with a new reason for each failed
 * try; a button stores its choice and accepts the dialog, which ends the modal exec in ask. The
 * folder chooser is a separate modal dialog, made afresh for each call.
 */
#include "window/start_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "start_texts.h"

namespace testolet {
namespace {

constexpr int kReasonWidth = 460;  // pixels; longer reasons wrap
constexpr int kIconSize = 32;

QLabel* wrappedLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // a name from the question file may look like markup
    label->setWordWrap(true);
    label->setMinimumWidth(kReasonWidth);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);  // a path can be copied
    return label;
}

}  // namespace

StartDialog::StartDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("startDialog");
    setWindowTitle(start_texts::kDialogTitle);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kIconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    reason_ = wrappedLabel(QString(), "startReason", this);
    texts->addWidget(reason_);
    texts->addWidget(wrappedLabel(start_texts::kHint, "startHint", this));
    auto* message = new QHBoxLayout;
    message->addWidget(icon);
    message->addLayout(texts, 1);

    auto* buttons = new QHBoxLayout;
    // One helper for the three buttons, so that each click goes through choose with its own value,
    // captured by copy because the lambda outlives this constructor.
    const auto addButton = [&](const QString& caption, const char* name, StartChoice choice) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, choice] { choose(choice); });
        buttons->addWidget(button);
        return button;
    };
    addButton(start_texts::kOpenFolder, "openFolderButton", StartChoice::OpenFolder)->setFocus();
    addButton(start_texts::kDemoSet, "demoSetButton", StartChoice::DemoSet);
    buttons->addStretch();
    addButton(start_texts::kExit, "exitButton", StartChoice::Exit);

    auto* column = new QVBoxLayout(this);
    column->addLayout(message);
    column->addSpacing(8);
    column->addLayout(buttons);
    // The dialog keeps to its layout's size hint, so it grows or shrinks with the reason text and
    // cannot be resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

StartChoice StartDialog::ask(const QString& reason) {
    reason_->setText(reason);
    // The dialog is reused, so the choice of the time before is cleared. Escape and the close box
    // reject the dialog, and a rejected one also counts as Exit.
    choice_ = StartChoice::Exit;
    return exec() == QDialog::Accepted ? choice_ : StartChoice::Exit;
}

void StartDialog::choose(StartChoice choice) {
    choice_ = choice;
    accept();
}

StartDialogPrompt::StartDialogPrompt() = default;
StartDialogPrompt::~StartDialogPrompt() = default;

StartChoice StartDialogPrompt::ask(const std::string& reason) {
    // Made at the first failure only: when the first folder opens, no dialog is built.
    if (!dialog_) {
        dialog_ = std::make_unique<StartDialog>();
    }
    return dialog_->ask(qtText(reason));
}

// The chooser opens at from and lies over the start dialog; before the first ask there is none,
// and the chooser then has no parent. None is returned when it is cancelled or nothing is
// selected.
std::optional<std::filesystem::path> StartDialogPrompt::chooseFolder(
    const std::filesystem::path& from) {
    // Qt's own chooser, not the desktop's: it speaks Russian whatever the system's language.
    QFileDialog chooser(dialog_.get(), start_texts::kChooserTitle, qtPath(from));
    chooser.setObjectName("folderChooser");
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fsPath(chooser.selectedFiles().front());
}

}  // namespace testolet
