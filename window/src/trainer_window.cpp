/*
 * Puts the trainer's window together and links its controls to the handlers. The constructor
 * builds the controls, looks each up by its object name, connects the signals and only then starts
 * the test and the journal keeping. From there on, clicks and hovers reach the handlers through
 * guarded, and reportFailure turns an exception into a message box. Messages go through dialogs_,
 * which is either the caller's or the window's own.
 */
#include "window/trainer_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <new>
#include <stdexcept>

#include "build_controls.h"
#include "handler_guard.h"
#include "journal_keeper.h"
#include "layout.h"
#include "picture_box.h"
#include "picture_prefetch.h"
#include "quiz/storage/system_error_text.h"
#include "window/answer_button.h"
#include "window/control_names.h"
#include "window/placement.h"
#include "window/texts.h"
#include "window/window_dialogs.h"

namespace testolet {

// Searches the whole tree of children for a control with both this name and this type. A name that
// is misspelt or belongs to another type throws here, while the window is being built, instead of
// leaving a null pointer for a later click.
template <class Control>
Control* TrainerWindow::control(const char* name) const {
    auto* found = findChild<Control*>(QString::fromLatin1(name));
    if (!found) {
        throw std::logic_error(std::string("В окне нет элемента ") + name);
    }
    return found;
}

// With no dialogs given the window makes its own and owns them; given ones stay the caller's and
// must outlive the window. ownDialogs_ has to be initialised before dialogs_, which may refer to
// it, and dialogs_ before quiz_, which receives it.
TrainerWindow::TrainerWindow(const std::filesystem::path& folder, quiz::Dialogs* dialogs,
                             quiz::Clock& clock, const std::filesystem::path& outboxFolder)
    : ownDialogs_(dialogs ? nullptr : std::make_unique<WindowDialogs>(this)),
      dialogs_(dialogs ? *dialogs : *ownDialogs_),
      quiz_(dialogs_, folder, clock),
      answers_(clock),
      journalKeeper_(std::make_unique<JournalKeeper>(folder, outboxFolder)) {
    // The controls must exist before the lookups below, and the lookups must be done before
    // wireEvents, which uses the pointers they fill in.
    applyWindowDesign(*this);
    buildControls(*this);
    titleLabel_ = control<QLabel>(controls::titleLabel);
    registerButton_ = control<QPushButton>(controls::registerButton);
    resultsButton_ = control<QPushButton>(controls::resultsButton);
    instructionsButton_ = control<QPushButton>(controls::instructionsButton);
    nextButton_ = control<QPushButton>(controls::nextButton);
    newTestButton_ = control<QPushButton>(controls::newTestButton);
    revealButton_ = control<QPushButton>(controls::revealButton);
    informationButton_ = control<QPushButton>(controls::informationButton);
    closeResultsButton_ = control<QPushButton>(controls::closeResultsButton);
    clearJournalButton_ = control<QPushButton>(controls::clearJournalButton);
    nameField_ = control<QLineEdit>(controls::nameField);
    resultLine_ = control<QLineEdit>(controls::resultLine);
    givenCount_ = control<QLineEdit>(controls::givenCount);
    rightCount_ = control<QLineEdit>(controls::rightCount);
    wrongCount_ = control<QLineEdit>(controls::wrongCount);
    totalCount_ = control<QLineEdit>(controls::totalCount);
    resultsText_ = control<QPlainTextEdit>(controls::resultsText);
    questionPicture_ = control<PictureBox>(controls::questionPicture);
    resultsPanel_ = control<PictureBox>(controls::resultsPanel);
    answerFrame_ = control<QGroupBox>(controls::answerFrame);
    letterOption_ = control<QRadioButton>(controls::letterOption);
    digitOption_ = control<QRadioButton>(controls::digitOption);
    answerButtons_ = {
        control<AnswerButton>(controls::answer1), control<AnswerButton>(controls::answer2),
        control<AnswerButton>(controls::answer3), control<AnswerButton>(controls::answer4)};
    // A child of the window, which deletes it.
    prefetch_ = new PicturePrefetch(this);
    wireEvents();
    addKeyboardAndScreenReader();
    nameField_->setFocus();
    // Runs once the pointers, the connections and the prefetch are in place, so that it finds a
    // complete window.
    startUp();
    startJournalKeeping();
}

TrainerWindow::~TrainerWindow() = default;

// Centres within the part of the screen left free by panels and taskbars: a window of 800 by 600
// in a free area of 1920 by 1040 starting at 0, 0 gets its corner at 560, 220.
void TrainerWindow::showCentred() {
    const QRect area = screen()->availableGeometry();
    if (fitsCentred(size(), area)) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), area));
    } else {
        move(area.topLeft());  // centred, the title bar would lie off the screen
    }
    show();
    nameField_->setFocus();
}

// Answers are numbered from 1 and the array from 0, so k = 1 gives element 0. The check comes
// before the cast, where k = 0 would become a huge index.
AnswerButton& TrainerWindow::answerButton(int k) const {
    if (k < 1 || k > layout::kAnswerCount) {
        throw std::out_of_range("Нет кнопки ответа с номером " + std::to_string(k));
    }
    return *answerButtons_[static_cast<std::size_t>(k - 1)];
}

// Handlers do not run bare: Qt does not support an exception leaving a slot, so each call is
// wrapped in guarded. The window is the context object of each connection, which therefore ends
// with it.
void TrainerWindow::wireEvents() {
    // Takes the common base class, so push buttons and radio buttons share one path. The clicked
    // signal is not sent when code merely checks a radio button, so setting an option in code does
    // not run its handler.
    const auto onClick = [this](QAbstractButton* button, void (TrainerWindow::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(registerButton_, &TrainerWindow::registration);
    onClick(nextButton_, &TrainerWindow::nextQuestionOrGrading);
    onClick(revealButton_, &TrainerWindow::showRightAnswer);
    onClick(newTestButton_, &TrainerWindow::newTest);
    onClick(resultsButton_, &TrainerWindow::openResults);
    onClick(closeResultsButton_, &TrainerWindow::closeResults);
    onClick(clearJournalButton_, &TrainerWindow::clearJournal);
    onClick(letterOption_, &TrainerWindow::letterCaptions);
    onClick(digitOption_, &TrainerWindow::digitCaptions);
    onClick(instructionsButton_, &TrainerWindow::showInstructions);
    onClick(informationButton_, &TrainerWindow::showInformation);
    // The answer buttons send a number with their signals, so one handler serves all of them.
    for (AnswerButton* button : answerButtons_) {
        connect(button, &AnswerButton::clicked, this,
                [this](int k) { guarded([this, k] { answer(k); }); });
        connect(button, &AnswerButton::hovered, this,
                [this](int k) { guarded([this, k] { hover(k); }); });
    }
}

// Chooses the message by the kind of failure: three kinds of QuizError have their own branch, and
// other exceptions, including the remaining kinds, get the general text under its own title.
void TrainerWindow::reportFailure(const std::exception& failure) {
    // The pointer form of the cast gives null for an exception of another type, so each test below
    // checks error before asking for its kind.
    const auto* error = dynamic_cast<const quiz::QuizError*>(&failure);
    if (error && error->kind() == quiz::ErrorKind::JournalNotCleared) {
        // The core's text already says "Журнал результатов не очищен: " and why.
        dialogs_.showMessage(failure.what(), quiz::MessageIcon::Exclamation,
                             std::string(layout::kCaption));
        return;
    }
    if (error && error->kind() == quiz::ErrorKind::AnswerLogNotWritable) {
        // The grade is in the journal; only the test's answers are missing from the log.
        dialogs_.showMessage(failure.what(), quiz::MessageIcon::Exclamation,
                             std::string(layout::kCaption));
        return;
    }
    if (error && error->kind() == quiz::ErrorKind::JournalNotWritable) {
        // This failure's text gives only the cause, so the sentence saying that the result was not
        // saved is put before it.
        dialogs_.showMessage(texts::resultNotSaved(failure.what()), quiz::MessageIcon::Exclamation,
                             std::string(layout::kCaption));
        return;
    }
    // The library's own word for a failed allocation is English.
    const bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
    // For memory the core's own words replace what(), and the full stop is added to them here.
    dialogs_.showMessage(
        texts::unexpectedFailure(memory ? quiz::outOfMemoryText() + "." : failure.what()),
        quiz::MessageIcon::Exclamation, texts::kFailureTitle);
}

}  // namespace testolet
