// The fourteen handlers of the window's events. Each performs the steps of its behaviour in order.
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include "answer_button.h"
#include "layout.h"
#include "line_breaks.h"
#include "picture_box.h"
#include "window/form1.h"
#include "window/texts.h"

namespace testolet {
namespace {

// Passes the view's length along, so the text need not end in a null.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
QString number(std::int16_t value) {
    return QString::number(value);
}
QColor colour(layout::Colour c) {
    return QColor::fromRgb(c.rgb);
}

}  // namespace

void Form1::startUp() {
    const std::string title = quiz_.loadQuestionFile();
    label1_->setText(qt(title));
    // Until registration() this field shows the total of the question file; afterwards it shows
    // the planned count.
    text4_->setText(number(quiz_.questionTotal()));
}

void Form1::registration() {
    // A refusal leaves the controls as they were, so the user can correct the entry and try again.
    if (!quiz_.registerUser(r0_->text().toStdString())) {
        return;
    }
    text4_->setText(number(quiz_.plannedCount()));
    command4_->setEnabled(true);
    command1_->setEnabled(false);
    // Locked until newTest(), because grading() reads this field again and must get the text that
    // was registered.
    r0_->setReadOnly(true);
}

void Form1::nextQuestionOrGrading() {
    paintAllAnswers(colour(layout::answerNeutral));
    // One button serves both steps, and the counts decide, not its caption. With 10 questions
    // planned, position 9 leads to another question and position 10 to the grade.
    if (quiz_.position() != quiz_.plannedCount()) {
        nextQuestion();
    } else {
        grading();
    }
}

void Form1::nextQuestion() {
    // Both buttons stay off until answer() enables them, so a question cannot be skipped.
    command4_->setEnabled(false);
    command6_->setEnabled(false);
    const std::string picture = quiz_.nextQuestion();
    showQuestionPicture(picture);
    // Comes last, when the quiz has moved on and the picture has been dealt with; if
    // nextQuestion() of the quiz throws, the frame stays as it was.
    frame1_->setEnabled(true);
}

void Form1::grading() {
    picture1_->removePicture();
    command4_->setEnabled(false);
    command6_->setEnabled(false);
    const quiz::TestResult result = quiz_.finishTest(r0_->text().toStdString());
    r1_->setVisible(true);
    r1_->setText(qt(result.resultText));
    command5_->setEnabled(true);
    // The journal comes last, with the grade already on show and the new test button enabled: if
    // writing throws, guarded() reports it and the user can still read the grade and go on.
    quiz_.appendJournal(result.recordLine);
}

void Form1::answer(int k) {
    command4_->setEnabled(true);
    command6_->setEnabled(true);
    const quiz::AnswerResult result = quiz_.submitAnswer(static_cast<std::int16_t>(k));
    // Only the chosen button is coloured; after a wrong choice the right one stays hidden until
    // showRightAnswer().
    answerButton(k).setBackground(
        colour(result.isRight ? layout::answerRight : layout::answerWrong));
    text1_->setText(number(result.given));
    text2_->setText(number(result.right));
    text3_->setText(number(result.wrong));
    // Disabling a group box disables its children too, so nothing in the frame takes input until
    // nextQuestion() enables it.
    frame1_->setEnabled(false);
    // The last answer only changes the caption; grading waits for the next press of the button.
    if (result.isLast) {
        command4_->setText(qt(layout::kGradeCaption));
    }
}

void Form1::hover(int k) {
    // Clearing all of them first takes the hover colour off the button the mouse has left.
    paintAllAnswers(colour(layout::answerNeutral));
    answerButton(k).setBackground(colour(layout::answerHover));
}

void Form1::showRightAnswer() {
    answerButton(quiz_.currentRightAnswer()).setBackground(colour(layout::answerRight));
}

// Puts back what registration(), answer() and grading() changed in the controls. command4_ is not
// disabled here: grading(), which enables command5_, has already done that, and registration()
// turns it on again.
void Form1::newTest() {
    quiz_.startNewTest();
    command4_->setText(qt(layout::kQuestionCaption));
    command1_->setEnabled(true);
    command5_->setEnabled(false);
    command6_->setEnabled(false);
    r0_->setReadOnly(false);
    frame1_->setEnabled(false);
    text1_->setText("0");
    text2_->setText("0");
    text3_->setText("0");
    text4_->setText(number(quiz_.questionTotal()));
    r1_->setVisible(false);
    r1_->clear();
}

void Form1::openResults() {
    r1_->setVisible(false);
    r1_->clear();
    // Each field with its line break goes after the text already there. One insertion for all
    // of them spares the text box a relayout per field, which made a long journal slow to open.
    QString fields;
    // The journal is read in full before the text box is touched, so a failed read leaves text6_
    // unchanged and picture3_ is not opened.
    for (const std::string& field : quiz_.readJournal()) {
        fields += withToolkitLineBreaks(QString::fromStdString(field)) + u'\n';
    }
    QTextCursor end(text6_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(fields);
    picture3_->setVisible(true);
}

void Form1::closeResults() {
    picture3_->setVisible(false);
    // openResults() appends to the text already there, so without this the next opening would show
    // the journal twice.
    text6_->clear();
}

void Form1::clearJournal() {
    // The journal goes first: if clearing it throws, the list on the screen stays.
    quiz_.clearJournal();
    text6_->clear();
}

void Form1::letterCaptions() {
    setCaptions(layout::kLetterCaptions);
}

void Form1::digitCaptions() {
    setCaptions(layout::kDigitCaptions);
}

void Form1::showInstructions() {
    dialogs_.showMessage(texts::instructionText(), quiz::MessageIcon::Information,
                         texts::kInstructionTitle);
}

void Form1::showInformation() {
    dialogs_.showMessage(texts::informationText(), quiz::MessageIcon::Information,
                         texts::kInformationTitle);
}

void Form1::paintAllAnswers(const QColor& background) {
    for (AnswerButton* button : label9_) {
        button->setBackground(background);
    }
}

// A picture that cannot be shown is reported; the question stays and can still be answered.
void Form1::showQuestionPicture(const std::string& file) {
    // Picture names are taken relative to the folder of the question set; filePath() returns an
    // absolute name unchanged.
    const QDir folder(QString::fromStdString(quiz_.folder().string()));
    if (const auto failure =
            picture1_->showPicture(folder.filePath(QString::fromStdString(file)))) {
        dialogs_.showMessage(texts::pictureNotShown(file, failure->toStdString()),
                             quiz::MessageIcon::Exclamation, std::string(layout::kCaption));
    }
}

void Form1::setCaptions(const std::array<std::string_view, 4>& captions) {
    // Caption i goes to answer i + 1. Only the texts change, so a switch during a question keeps
    // the colours.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        label9_[i]->setText(qt(captions[i]));
    }
}

}  // namespace testolet
