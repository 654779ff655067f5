// The handlers of the window's events. Each performs the steps of its behaviour in order.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "announcer.h"
#include "layout.h"
#include "picture_box.h"
#include "picture_prefetch.h"
#include "qt_bridge/qt_text.h"
#include "qt_colour.h"
#include "quiz/journal/answer_log.h"
#include "quiz/text/file_path.h"
#include "window/answer_button.h"
#include "window/list_filling.h"
#include "window/texts.h"
#include "window/trainer_window.h"

namespace testolet {
namespace {

QString number(std::int16_t value) {
    return QString::number(value);
}

}  // namespace

// The total shown here counts the questions of the loaded file; registration() replaces it with
// the number planned for the test.
void TrainerWindow::startUp() {
    const std::string title = quiz_.loadQuestionFile();
    titleLabel_->setText(qtText(title));
    answers_.setTitle(title);
    totalCount_->setText(number(quiz_.questionTotal()));
}

// A refused registration returns before anything in the window changes, so the name stays editable
// and the button can be pressed again.
void TrainerWindow::registration() {
    if (!quiz_.registerUser(utf8Text(nameField_->text()))) {
        return;
    }
    totalCount_->setText(number(quiz_.plannedCount()));
    nextButton_->setEnabled(true);
    registerButton_->setEnabled(false);
    // grading() reads the name from this field again, for the result and for the answer log, so it
    // stays locked until newTest().
    nameField_->setReadOnly(true);
    prefetchNextPicture();
    answers_.startTest();
}

void TrainerWindow::nextQuestionOrGrading() {
    paintAllAnswers(qtColour(layout::answerNeutral));
    announcer_->answersCleared();
    // With 10 questions planned, position 9 still leads to another question and position 10 to the
    // grading, so one handler serves both.
    if (quiz_.position() != quiz_.plannedCount()) {
        nextQuestion();
    } else {
        grading();
    }
}

void TrainerWindow::nextQuestion() {
    // Both buttons stay off until answer() turns them on, so a question can neither be skipped nor
    // have its answer revealed before the pupil chooses.
    nextButton_->setEnabled(false);
    revealButton_->setEnabled(false);
    // This moves the quiz on, so it precedes recordQuestionShown(), which reads the new position
    // and right answer, and the prefetch at the end, which looks one question further.
    const std::string picture = quiz_.nextQuestion();
    PrefetchedPicture ahead = prefetch_->take(picturePath(picture));
    recordQuestionShown(picture, std::move(ahead.pictureHash));
    showQuestionPicture(picture, std::move(ahead.image));
    announcer_->questionShown(quiz::pathIn(quiz_.folder(), picture));
    answerFrame_->setEnabled(true);
    prefetchNextPicture();
}

void TrainerWindow::grading() {
    questionPicture_->removePicture();
    nextButton_->setEnabled(false);
    revealButton_->setEnabled(false);
    const quiz::TestResult result = quiz_.finishTest(utf8Text(nameField_->text()));
    resultLine_->setVisible(true);
    resultLine_->setText(qtText(result.resultText));
    newTestButton_->setEnabled(true);
    announcer_->graded(result, quiz_.rightCount(), quiz_.plannedCount());
    // Comes last because it waits for the journal write and may open a message; by now the grade
    // is visible and the button for a new test is enabled.
    keepResult(result.recordLine,
               answers_.answers(result.recordLine, utf8Text(nameField_->text())));
}

// The same k goes to the quiz, the log, the button and the announcer. Disabling the frame
// afterwards keeps the pupil from answering twice, until nextQuestion() enables it again.
void TrainerWindow::answer(int k) {
    nextButton_->setEnabled(true);
    revealButton_->setEnabled(true);
    const quiz::AnswerResult result = quiz_.submitAnswer(static_cast<std::int16_t>(k));
    answers_.answered(k);
    answerButton(k).setBackground(
        qtColour(result.isRight ? layout::answerRight : layout::answerWrong));
    givenCount_->setText(number(result.given));
    rightCount_->setText(number(result.right));
    wrongCount_->setText(number(result.wrong));
    answerFrame_->setEnabled(false);
    if (result.isLast) {
        nextButton_->setText(qtText(layout::kGradeCaption));
    }
    announcer_->answered(k, result, quiz_.plannedCount());
}

void TrainerWindow::hover(int k) {
    paintAllAnswers(qtColour(layout::answerNeutral));
    answerButton(k).setBackground(qtColour(layout::answerHover));
}

// The other buttons keep their colours: after a wrong answer 2 where 4 is right, button 2 stays
// marked wrong and 4 is marked right.
void TrainerWindow::showRightAnswer() {
    const int k = quiz_.currentRightAnswer();
    answerButton(k).setBackground(qtColour(layout::answerRight));
    answers_.rightAnswerShown();
    announcer_->rightAnswerShown(k);
}

// Puts the counters, name field and captions back for another registration. The next button is not
// enabled here; registration() does that once the user is accepted.
void TrainerWindow::newTest() {
    quiz_.startNewTest();
    nextButton_->setText(qtText(layout::kQuestionCaption));
    registerButton_->setEnabled(true);
    newTestButton_->setEnabled(false);
    revealButton_->setEnabled(false);
    nameField_->setReadOnly(false);
    answerFrame_->setEnabled(false);
    givenCount_->setText("0");
    rightCount_->setText("0");
    wrongCount_->setText("0");
    totalCount_->setText(number(quiz_.questionTotal()));
    resultLine_->setVisible(false);
    resultLine_->clear();
}

void TrainerWindow::openResults() {
    resultLine_->setVisible(false);
    resultLine_->clear();
    if (listsJournalOffThread()) {  // the panel shows at once; the lines follow the read
        resultsPanel_->setVisible(true);
        listJournalOffThread();
        return;
    }
    // Each field with its line break goes after the text already there; a long journal goes in
    // slices after the frame that shows the panel.
    const QString fields = listText(quiz_.readJournal()) + waitingEntriesText();
    resultsPanel_->setVisible(true);
    appendLines(*resultsText_, fields);
}

// Reads in flight are given up and slices not yet appended are dropped before the clear, otherwise
// late lines would land in the emptied list. The clear matters because openResults() appends, so
// reopening would repeat the entries.
void TrainerWindow::closeResults() {
    giveUpJournalReads();
    resultsPanel_->setVisible(false);
    dropWaitingLines(*resultsText_);
    resultsText_->clear();
}

void TrainerWindow::clearJournal() {
    giveUpJournalReads();
    // A failed clearing is rethrown from here, which skips the two lines below and leaves the
    // listed entries on view.
    clearJournalOffThread();
    dropWaitingLines(*resultsText_);
    resultsText_->clear();
}

void TrainerWindow::letterCaptions() {
    setCaptions(layout::kLetterCaptions);
}

void TrainerWindow::digitCaptions() {
    setCaptions(layout::kDigitCaptions);
}

void TrainerWindow::showInstructions() {
    dialogs_.showMessage(texts::instructionText(), quiz::MessageIcon::Information,
                         texts::kInstructionTitle);
}

void TrainerWindow::showInformation() {
    dialogs_.showMessage(texts::informationText(), quiz::MessageIcon::Information,
                         texts::kInformationTitle);
}

void TrainerWindow::paintAllAnswers(const QColor& background) {
    for (AnswerButton* button : answerButtons_) {
        button->setBackground(background);
    }
}

// A picture that cannot be shown is reported; the question stays and can still be answered.
void TrainerWindow::showQuestionPicture(const std::string& file, QImage decoded) {
    const QString path = picturePath(file);
    if (const auto failure = questionPicture_->showPicture(path, std::move(decoded))) {
        dialogs_.showMessage(texts::pictureNotShown(file, utf8Text(*failure)),
                             quiz::MessageIcon::Exclamation, std::string(layout::kCaption));
    }
}

void TrainerWindow::setCaptions(const std::array<std::string_view, 4>& captions) {
    // Captions and buttons are matched by index, so answerButtons_ must hold at least four buttons
    // in the captions' order.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        answerButtons_[i]->setText(qtText(captions[i]));
    }
}

}  // namespace testolet
