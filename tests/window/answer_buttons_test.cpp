// The answer buttons under the mouse: hover, and what a disabled answer frame lets through.
#include <QImage>
#include <QLabel>
#include <QTest>

#include "fixed_clock.h"
#include "question_folder.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

// A window on the three-question set, registered for all three questions.
struct RegisteredWindow {
    QuestionFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    std::unique_ptr<TrainerWindow> form;

    RegisteredWindow() {
        writeThreeQuestions(folder);
        dialogs.replies = {"3"};
        form = std::make_unique<TrainerWindow>(folder.path(), &dialogs, clock);
        form->showCentred();
        typeInto(*form, controls::nameField, "Кузнецов");
        click(*form, controls::registerButton);
    }
};

int darkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

class AnswerButtonsTest : public QObject {
    Q_OBJECT

  private slots:
    void hoverHighlightsTheLastButtonPassedOver();
    void disabledFramePassesNeitherClickNorMovement_data();
    void disabledFramePassesNeitherClickNorMovement();
    void disabledButtonsLookLikeEnabledOnes();
    void answerButtonsNeverTakeTheFocus();
};

void AnswerButtonsTest::hoverHighlightsTheLastButtonPassedOver() {
    RegisteredWindow window;
    TrainerWindow& form = *window.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    click(form, controls::nextButton);
    moveOver(form, controls::answer2);
    QCOMPARE(answerColours(form), coloursWith(2, hovered));
    moveOver(form, controls::answer4);
    QCOMPARE(answerColours(form), coloursWith(4, hovered));
    moveOver(form, controls::statisticsLabel);  // off the frame: nothing restores the colour
    QCOMPARE(answerColours(form), coloursWith(4, hovered));
    click(form, controls::answer1);  // the answer paints over the hover
    QCOMPARE(answerColours(form).at(0), rightAnswerOnScreen(form) == 1 ? green : red);
}

void AnswerButtonsTest::disabledFramePassesNeitherClickNorMovement_data() {
    QTest::addColumn<bool>("answerFirst");
    QTest::newRow("registered, before the first question") << false;
    QTest::newRow("a question answered") << true;
}

void AnswerButtonsTest::disabledFramePassesNeitherClickNorMovement() {
    QFETCH(bool, answerFirst);
    RegisteredWindow window;
    TrainerWindow& form = *window.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (answerFirst) {
        click(form, controls::nextButton);
        click(form, controls::answer1);
    }
    QVERIFY(!control(form, controls::answerFrame).isEnabled());
    const QStringList colours = answerColours(form);
    const QStringList counted = counters(form);

    moveOver(form, controls::answer3);
    click(form, controls::answer3);
    moveOver(form, controls::answer2);

    QCOMPARE(answerColours(form), colours);
    QCOMPARE(counters(form), counted);
}

// While the frame is disabled the buttons keep their colour and their black captions.
void AnswerButtonsTest::disabledButtonsLookLikeEnabledOnes() {
    RegisteredWindow window;
    TrainerWindow& form = *window.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget& button = control(form, controls::answer1);
    QVERIFY(!button.isEnabled());
    const QImage disabled = button.grab().toImage();
    click(form, controls::nextButton);
    QVERIFY(button.isEnabled());
    const QImage enabled = button.grab().toImage();

    QCOMPARE(disabled, enabled);
    QVERIFY(darkPixels(disabled) > 20);  // the caption "А" in black
    QCOMPARE(QColor(disabled.pixel(6, disabled.height() / 2)).name(), neutral);
}

void AnswerButtonsTest::answerButtonsNeverTakeTheFocus() {
    RegisteredWindow window;
    TrainerWindow& form = *window.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    click(form, controls::nextButton);  // the click puts the focus on «Вопрос», which it disables
    click(form, controls::answer2);
    // The answer button did not take the focus; it went back to the re-enabled «Вопрос».
    QTRY_COMPARE(QApplication::focusWidget(), &control(form, controls::nextButton));
    for (int k = 1; k <= 4; ++k) {
        QCOMPARE(control(form, answerButtonName(k)).focusPolicy(), Qt::NoFocus);
    }
}

QTEST_MAIN(AnswerButtonsTest)
#include "answer_buttons_test.moc"
