/*
 * Builds the quiz window and ties its controls to the quiz behind it. The constructor creates the
 * controls, looks them up by object name into member pointers, connects clicks and hovers, and
 * then calls startUp(). This order is needed: the lookups find only what buildControls() has made,
 * and the wiring uses the pointers found. From then on each connected signal runs its handler
 * inside guarded(), which passes exceptions to reportFailure() and so to the dialogs.
 */
#include "window/form1.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include "answer_button.h"
#include "build_controls.h"
#include "layout.h"
#include "picture_box.h"
#include "window/texts.h"
#include "window/window_dialogs.h"

namespace testolet {

template <class Control>
Control* Form1::control(const char* name) const {
    // The search goes by name and class together, so a control of the wrong class fails like a
    // missing one. The throw stops the constructor before a null pointer is stored.
    auto* found = findChild<Control*>(QString::fromLatin1(name));
    if (!found) {
        throw quiz::QuizError(quiz::ErrorKind::SubscriptOutOfRange,
                              std::string("В окне нет элемента ") + name);
    }
    return found;
}

// Every handler runs inside this guard: a failure is shown to the user, and the program goes on.
template <class Handler>
void Form1::guarded(Handler&& handler) {
    // Qt does not support exceptions that leave a slot and pass through its event loop, so they
    // end here.
    try {
        handler();
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
}

// Dialogs passed in are borrowed and must outlive the window; for null the window makes its own.
// dialogs_ reads ownDialogs_ and quiz_ takes dialogs_, so the class must declare them in this
// order.
Form1::Form1(const std::filesystem::path& folder, quiz::Dialogs* dialogs, quiz::Clock& clock)
    : ownDialogs_(dialogs ? nullptr : std::make_unique<WindowDialogs>(this)),
      dialogs_(dialogs ? *dialogs : *ownDialogs_),
      quiz_(dialogs_, folder, clock) {
    applyWindowDesign(*this);
    buildControls(*this);
    label1_ = control<QLabel>("Label1");
    command1_ = control<QPushButton>("Command1");
    command2_ = control<QPushButton>("Command2");
    command3_ = control<QPushButton>("Command3");
    command4_ = control<QPushButton>("Command4");
    command5_ = control<QPushButton>("Command5");
    command6_ = control<QPushButton>("Command6");
    command7_ = control<QPushButton>("Command7");
    command9_ = control<QPushButton>("Command9");
    command10_ = control<QPushButton>("Command10");
    r0_ = control<QLineEdit>("R_0");
    r1_ = control<QLineEdit>("R_1");
    text1_ = control<QLineEdit>("Text1");
    text2_ = control<QLineEdit>("Text2");
    text3_ = control<QLineEdit>("Text3");
    text4_ = control<QLineEdit>("Text4");
    text6_ = control<QPlainTextEdit>("Text6");
    picture1_ = control<PictureBox>("Picture1");
    picture3_ = control<PictureBox>("Picture3");
    frame1_ = control<QGroupBox>("Frame1");
    option1_ = control<QRadioButton>("Option1");
    option2_ = control<QRadioButton>("Option2");
    label9_ = {control<AnswerButton>("Label9_1"), control<AnswerButton>("Label9_2"),
               control<AnswerButton>("Label9_3"), control<AnswerButton>("Label9_4")};
    wireEvents();
    r0_->setFocus();
    // Runs outside guarded(), so an exception from it leaves the constructor and no window comes
    // into being.
    startUp();
}

Form1::~Form1() = default;

void Form1::showCentred() {
    // The available geometry leaves out taskbars and panels. The place is set before show(), so
    // the window does not jump.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
    show();
    r0_->setFocus();
}

AnswerButton& Form1::answerButton(int k) const {
    // Answers count from 1 and the array from 0: k = 1 gives label9_[0], and k = 0 throws.
    if (k < 1 || k > layout::kAnswerCount) {
        throw quiz::QuizError(quiz::ErrorKind::SubscriptOutOfRange,
                              "Нет кнопки ответа с номером " + std::to_string(k));
    }
    return *label9_[static_cast<std::size_t>(k - 1)];
}

void Form1::wireEvents() {
    // The handler pointer is captured by value, because onClick and its parameters are gone when a
    // click arrives.
    const auto onClick = [this](QAbstractButton* button, void (Form1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(command1_, &Form1::registration);
    onClick(command4_, &Form1::nextQuestionOrGrading);
    onClick(command6_, &Form1::showRightAnswer);
    onClick(command5_, &Form1::newTest);
    onClick(command2_, &Form1::openResults);
    onClick(command9_, &Form1::closeResults);
    onClick(command10_, &Form1::clearJournal);
    onClick(option1_, &Form1::letterCaptions);
    onClick(option2_, &Form1::digitCaptions);
    onClick(command3_, &Form1::showInstructions);
    onClick(command7_, &Form1::showInformation);
    for (AnswerButton* button : label9_) {
        connect(button, &AnswerButton::clicked, this,
                [this](int k) { guarded([this, k] { answer(k); }); });
        connect(button, &AnswerButton::hovered, this,
                [this](int k) { guarded([this, k] { hover(k); }); });
    }
}

void Form1::reportFailure(const std::exception& failure) {
    // An unwritable journal has a message of its own; every other failure, a QuizError or not,
    // gets the general one.
    const auto* error = dynamic_cast<const quiz::QuizError*>(&failure);
    if (error && error->kind() == quiz::ErrorKind::JournalNotWritable) {
        dialogs_.showMessage(texts::resultNotSaved(failure.what()), quiz::MessageIcon::Exclamation,
                             std::string(layout::kCaption));
        return;
    }
    dialogs_.showMessage(texts::unexpectedFailure(failure.what()), quiz::MessageIcon::Exclamation,
                         texts::kFailureTitle);
}

}  // namespace testolet
