// One pupil's test through the window: registration, questions, answers, grading, new test.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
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

// Each test builds its own question folder, scripted replies and fixed clock, then works the
// window as a pupil would: type a name, register, press next, answer, press next again. After each
// step it compares the stage of the controls, the counters and the answer colours. An empty string
// from stageDifferences means that the controls are as that stage wants them.
class TestRunTest : public QObject {
    Q_OBJECT

  private slots:
    void rightWrongRightThroughEveryStage();
    void singleQuestionGradesAfterTheFirstAnswer_data();
    void singleQuestionGradesAfterTheFirstAnswer();
    void emptyNameChangesNoControl();
    void captionsAreOnlyLabels_data();
    void captionsAreOnlyLabels();
};

void TestRunTest::rightWrongRightThroughEveryStage() {
    QuestionFolder folder;
    writeThreeQuestions(folder);
    ScriptedDialogs dialogs;
    // The reply to the prompt at registration, which asks how many questions to give.
    dialogs.replies = {"3"};
    FixedClock clock;
    // The window is handed the dialogs and the clock from outside, so both are declared before it
    // and outlive it.
    TrainerWindow form(folder.path(), &dialogs, clock);
    QVERIFY(showWindow(form));

    QCOMPARE(control<QLabel>(form, controls::titleLabel).text(), QStringLiteral("Механика"));
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
    // The order can be seen further down: after one right and one wrong answer the four read 2, 1,
    // 1, 3, that is answered, right, wrong and the number of questions in the test.
    QCOMPARE(counters(form), QStringList({"0", "0", "0", "3"}));

    typeInto(form, controls::nameField, "Иванов Пётр 9А");
    click(form, controls::registerButton);
    QCOMPARE(dialogs.asked.size(), std::size_t{1});
    // The prompt offers the size of the whole set, three questions, as its default.
    QCOMPARE(dialogs.asked[0].defaultText, std::string("3"));
    QCOMPARE(stageDifferences(form, Stage::Registered), QString());
    QCOMPARE(counters(form), QStringList({"0", "0", "0", "3"}));

    // The first question, answered right.
    click(form, controls::nextButton);
    QCOMPARE(stageDifferences(form, Stage::Asking), QString());
    // The right answer is found from what is on screen, so the test does not depend on the order
    // in which the questions come. Zero is ruled out before the number is used for a button or an
    // index.
    int right = rightAnswerOnScreen(form);
    QVERIFY(right != 0);
    click(form, answerButtonName(right));
    QCOMPARE(answerColours(form), coloursWith(right, green));
    QCOMPARE(counters(form), QStringList({"1", "1", "0", "3"}));
    QCOMPARE(stageDifferences(form, Stage::AnsweredQuestionsLeft), QString());

    // The second, answered wrong; "Верный ответ" then shows the right one beside it.
    click(form, controls::nextButton);
    QCOMPARE(stageDifferences(form, Stage::Asking), QString());
    // The green from the first question must be gone when the second appears.
    QCOMPARE(answerColours(form), coloursWith(1, neutral));
    right = rightAnswerOnScreen(form);
    QVERIFY(right != 0);
    // The next answer round the circle of four: 1 gives 2, 3 gives 4 and 4 gives 1. It is thus a
    // valid answer number and differs from the right one.
    const int wrong = right % 4 + 1;
    click(form, answerButtonName(wrong));
    QCOMPARE(answerColours(form), coloursWith(wrong, red));
    QCOMPARE(counters(form), QStringList({"2", "1", "1", "3"}));
    QCOMPARE(stageDifferences(form, Stage::AnsweredQuestionsLeft), QString());
    click(form, controls::revealButton);
    QStringList shown = coloursWith(wrong, red);
    // Answers count from 1 and the list from 0. The red mark stays, so both colours are expected
    // at once.
    shown[right - 1] = green;
    QCOMPARE(answerColours(form), shown);
    // Showing the right answer is not an answer: no counter moves and the stage stays the same.
    QCOMPARE(counters(form), QStringList({"2", "1", "1", "3"}));
    QCOMPARE(stageDifferences(form, Stage::AnsweredQuestionsLeft), QString());

    // The third and last, answered right: the next press grades.
    click(form, controls::nextButton);
    QCOMPARE(answerColours(form), coloursWith(1, neutral));
    right = rightAnswerOnScreen(form);
    QVERIFY(right != 0);
    click(form, answerButtonName(right));
    QCOMPARE(answerColours(form), coloursWith(right, green));
    QCOMPARE(counters(form), QStringList({"3", "2", "1", "3"}));
    // With three of three answered the stage differs from the one after the first two, and the
    // next button now ends the test instead of asking.
    QCOMPARE(stageDifferences(form, Stage::AnsweredLast), QString());

    click(form, controls::nextButton);
    QCOMPARE(stageDifferences(form, Stage::Finished), QString());
    // Two right answers out of three give the grade 3.
    QCOMPARE(control<QLineEdit>(form, controls::resultLine).text(),
             QStringLiteral("Тест закончен, оценка - 3"));
    QCOMPARE(pictureWidth(form), 0);
    QCOMPARE(answerColours(form), coloursWith(1, neutral));
    QCOMPARE(counters(form), QStringList({"3", "2", "1", "3"}));
    // The date and time come from FixedClock, so the whole line can be compared. In "верно -2" the
    // hyphen belongs to the journal's format and is not a minus sign.
    QCOMPARE(folder.journalText(),
             std::string("\"Иванов Пётр 9А : вопросов - 3(верно -2) - оценка 3  (19.12.2024  "
                         "9:05:07)\"\r\n"));
    click(form, controls::revealButton);  // disabled after grading: nothing changes
    QCOMPARE(answerColours(form), coloursWith(1, neutral));

    click(form, controls::newTestButton);
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
    // A new test keeps the name in its field but clears the result line and sets the counters back
    // to the full set of three.
    QCOMPARE(control<QLineEdit>(form, controls::nameField).text(),
             QStringLiteral("Иванов Пётр 9А"));
    QCOMPARE(control<QLineEdit>(form, controls::resultLine).text(), QString());
    QCOMPARE(counters(form), QStringList({"0", "0", "0", "3"}));
    // No message box may have appeared in the whole run.
    QVERIFY(dialogs.messages.empty());

    // The next pupil registers for fewer questions.
    dialogs.replies = {"2"};
    click(form, controls::registerButton);
    QCOMPARE(stageDifferences(form, Stage::Registered), QString());
    // The last counter follows the number asked for at registration, 2, and no longer the size of
    // the set.
    QCOMPARE(counters(form), QStringList({"0", "0", "0", "2"}));
}

// The two ends of the scale with one question: one of one gives 5, none of one gives 2.
void TestRunTest::singleQuestionGradesAfterTheFirstAnswer_data() {
    QTest::addColumn<bool>("answerRight");
    QTest::addColumn<QString>("resultLine");
    QTest::addColumn<std::string>("journalPiece");
    QTest::newRow("right") << true << QStringLiteral("Тест закончен, оценка - 5")
                           << std::string("вопросов - 1(верно -1) - оценка 5");
    QTest::newRow("wrong") << false << QStringLiteral("Тест закончен, оценка - 2")
                           << std::string("вопросов - 1(верно -0) - оценка 2");
}

void TestRunTest::singleQuestionGradesAfterTheFirstAnswer() {
    QFETCH(bool, answerRight);
    QFETCH(QString, resultLine);
    QFETCH(std::string, journalPiece);
    QuestionFolder folder;
    writeThreeQuestions(folder);
    ScriptedDialogs dialogs;
    dialogs.replies = {"1"};
    FixedClock clock;
    TrainerWindow form(folder.path(), &dialogs, clock);
    QVERIFY(showWindow(form));
    typeInto(form, controls::nameField, "Петрова Анна 11Б");
    click(form, controls::registerButton);
    QCOMPARE(counters(form), QStringList({"0", "0", "0", "1"}));
    click(form, controls::nextButton);
    const int right = rightAnswerOnScreen(form);
    QVERIFY(right != 0);
    // The wrong choice is again the next answer round the circle, so 4 turns into 1.
    click(form, answerButtonName(answerRight ? right : right % 4 + 1));
    // The set holds three questions, but registering for one makes the first answer the last.
    QCOMPARE(stageDifferences(form, Stage::AnsweredLast), QString());
    click(form, controls::nextButton);
    QCOMPARE(stageDifferences(form, Stage::Finished), QString());
    QCOMPARE(control<QLineEdit>(form, controls::resultLine).text(), resultLine);
    // Only the part up to the grade is looked for; the date and time after it are covered by the
    // full comparison in the first test.
    QVERIFY(folder.journalText().find("Петрова Анна 11Б : " + journalPiece) != std::string::npos);
}

void TestRunTest::emptyNameChangesNoControl() {
    QuestionFolder folder;
    writeThreeQuestions(folder);
    // No replies are given, so a prompt for the number of questions would throw. The refusal has
    // to come before that prompt.
    ScriptedDialogs dialogs;
    FixedClock clock;
    TrainerWindow form(folder.path(), &dialogs, clock);
    QVERIFY(showWindow(form));
    click(form, controls::registerButton);
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(dialogs.messages[0].prompt, std::string("Заполните поле регистрации"));
    QVERIFY(dialogs.asked.empty());
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
    // The refused registration leaves the counters as they were when the window opened.
    QCOMPARE(counters(form), QStringList({"0", "0", "0", "3"}));
}

void TestRunTest::captionsAreOnlyLabels_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("digits") << controls::digitOption << QStringList{"1", "2", "3", "4"};
    // The test presses the digit option first in both rows, so this one checks the way back from
    // digits to letters.
    QTest::newRow("letters again") << controls::letterOption << QStringList{"А", "Б", "В", "Г"};
}

// Whatever the captions, element 2 is answer 2: in this set every right answer is 2.
void TestRunTest::captionsAreOnlyLabels() {
    QFETCH(QString, option);
    QFETCH(QStringList, captions);
    QuestionFolder folder;
    // With both right answers equal to 2 it does not matter which question comes first, and the
    // test can press a fixed button.
    folder.writeQuestions("Оптика", {{"a.png", 2}, {"b.png", 2}});
    folder.writePicture("a.png", {60, 60});
    folder.writePicture("b.png", {60, 60});
    ScriptedDialogs dialogs;
    dialogs.replies = {"2"};
    FixedClock clock;
    TrainerWindow form(folder.path(), &dialogs, clock);
    QVERIFY(showWindow(form));
    // Letters are the captions a new window starts with, before either option is pressed.
    QCOMPARE(answerCaptions(form), QStringList({"А", "Б", "В", "Г"}));
    typeInto(form, controls::nameField, "Сидоров");
    click(form, controls::registerButton);
    click(form, controls::nextButton);
    click(form, controls::digitOption);
    click(form, option);  // switching during a question changes nothing but the captions
    QCOMPARE(answerCaptions(form), captions);
    QCOMPARE(stageDifferences(form, Stage::Asking), QString());
    // Pressed by its place, not by its caption, which reads "2" in one row and "Б" in the other.
    // Both must count as right.
    click(form, controls::answer2);
    QCOMPARE(answerColours(form), coloursWith(2, green));
    QCOMPARE(counters(form), QStringList({"1", "1", "0", "2"}));
}

QTEST_MAIN(TestRunTest)
#include "test_run_test.moc"
