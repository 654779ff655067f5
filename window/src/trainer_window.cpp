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

#include "answer_button.h"
#include "build_controls.h"
#include "journal_keeper.h"
#include "layout.h"
#include "picture_box.h"
#include "picture_prefetch.h"
#include "placement.h"
#include "quiz/storage/system_error_text.h"
#include "window/texts.h"
#include "window/window_dialogs.h"

namespace testolet {

template <class Control>
Control* TrainerWindow::control(const char* name) const {
    auto* found = findChild<Control*>(QString::fromLatin1(name));
    if (!found) {
        throw std::logic_error(std::string("В окне нет элемента ") + name);
    }
    return found;
}

// Every handler runs inside this guard: a failure is shown to the user, and the program goes on.
template <class Handler>
void TrainerWindow::guarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
}

TrainerWindow::TrainerWindow(const std::filesystem::path& folder, quiz::Dialogs* dialogs,
                             quiz::Clock& clock, const std::filesystem::path& outboxFolder)
    : ownDialogs_(dialogs ? nullptr : std::make_unique<WindowDialogs>(this)),
      dialogs_(dialogs ? *dialogs : *ownDialogs_),
      quiz_(dialogs_, folder, clock),
      answers_(clock),
      journalKeeper_(std::make_unique<JournalKeeper>(folder, outboxFolder)) {
    applyWindowDesign(*this);
    buildControls(*this);
    titleLabel_ = control<QLabel>("Label1");
    registerButton_ = control<QPushButton>("Command1");
    resultsButton_ = control<QPushButton>("Command2");
    instructionsButton_ = control<QPushButton>("Command3");
    nextButton_ = control<QPushButton>("Command4");
    newTestButton_ = control<QPushButton>("Command5");
    revealButton_ = control<QPushButton>("Command6");
    informationButton_ = control<QPushButton>("Command7");
    closeResultsButton_ = control<QPushButton>("Command9");
    clearJournalButton_ = control<QPushButton>("Command10");
    nameField_ = control<QLineEdit>("R_0");
    resultLine_ = control<QLineEdit>("R_1");
    givenCount_ = control<QLineEdit>("Text1");
    rightCount_ = control<QLineEdit>("Text2");
    wrongCount_ = control<QLineEdit>("Text3");
    totalCount_ = control<QLineEdit>("Text4");
    resultsText_ = control<QPlainTextEdit>("Text6");
    questionPicture_ = control<PictureBox>("Picture1");
    resultsPanel_ = control<PictureBox>("Picture3");
    answerFrame_ = control<QGroupBox>("Frame1");
    letterOption_ = control<QRadioButton>("Option1");
    digitOption_ = control<QRadioButton>("Option2");
    answerButtons_ = {control<AnswerButton>("Label9_1"), control<AnswerButton>("Label9_2"),
                      control<AnswerButton>("Label9_3"), control<AnswerButton>("Label9_4")};
    prefetch_ = new PicturePrefetch(this);
    wireEvents();
    addKeyboardAndScreenReader();
    nameField_->setFocus();
    startUp();
    startJournalKeeping();
}

TrainerWindow::~TrainerWindow() = default;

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

AnswerButton& TrainerWindow::answerButton(int k) const {
    if (k < 1 || k > layout::kAnswerCount) {
        throw std::out_of_range("Нет кнопки ответа с номером " + std::to_string(k));
    }
    return *answerButtons_[static_cast<std::size_t>(k - 1)];
}

void TrainerWindow::wireEvents() {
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
    for (AnswerButton* button : answerButtons_) {
        connect(button, &AnswerButton::clicked, this,
                [this](int k) { guarded([this, k] { answer(k); }); });
        connect(button, &AnswerButton::hovered, this,
                [this](int k) { guarded([this, k] { hover(k); }); });
    }
}

void TrainerWindow::reportFailure(const std::exception& failure) {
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
        dialogs_.showMessage(texts::resultNotSaved(failure.what()), quiz::MessageIcon::Exclamation,
                             std::string(layout::kCaption));
        return;
    }
    // The library's own word for a failed allocation is English.
    const bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
    dialogs_.showMessage(
        texts::unexpectedFailure(memory ? quiz::outOfMemoryText() + "." : failure.what()),
        quiz::MessageIcon::Exclamation, texts::kFailureTitle);
}

}  // namespace testolet
