// Answering from the keyboard: which keys answer, at which stage, with either labelling, and
// what they type where they do not answer.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "three_questions.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window/window_dialogs.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

// How far StagedWindow takes the window before a key is pressed. The two Panel stages repeat
// Waiting and Answered with the results panel open and clicked, so the focus differs while the
// question's state is the same.
enum class KeyStage {
    BeforeRegistration,
    Waiting,
    Answered,
    AfterGrading,
    PanelWaiting,
    PanelAnswered
};

// The code, modifiers and text go into the key event; the name only labels the data rows.
struct Key {
    const char* name;
    int code;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Sends the key to the control with the focus, as the keyboard does, and lets the window react.
void press(const Key& key) {
    QWidget* focus = QApplication::focusWidget();
    // Without a focused control there is no receiver for the events, so the check ends the helper
    // before sendEvent gets a null pointer.
    QVERIFY(focus);
    // Both events can live on the stack, since sendEvent delivers them before it returns;
    // postEvent would need them on the heap.
    QKeyEvent down(QEvent::KeyPress, key.code, key.modifiers, key.text);
    QKeyEvent up(QEvent::KeyRelease, key.code, key.modifiers, key.text);
    QApplication::sendEvent(focus, &down);
    QApplication::sendEvent(focus, &up);
    // Runs what the key handlers put in the event queue, so that callers can compare the window's
    // state right away.
    QCoreApplication::processEvents();
}

void pressSpace() {
    press({"Space", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")});
}

// A window on the three questions, brought to the stage; the test is one question long, so that
// the stage after grading is one answer away.
struct StagedWindow {
    Setting setting;
    std::unique_ptr<TrainerWindow> form;

    // Each stage builds on the earlier steps, so the order of the ifs matters: registration and
    // the first question come before an answer, an answer before grading, and the panel is opened
    // last.
    explicit StagedWindow(KeyStage stage, bool digits) {
        setting.dialogs.replies = {"1"};
        setting.folder.writeJournal({"Иванов 5"});
        form =
            std::make_unique<TrainerWindow>(setting.folder.path(), &setting.dialogs, setting.clock);
        form->showCentred();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        click(*form, digits ? controls::digitOption : controls::letterOption);
        // Clicking the option may move the focus. It is put back on the name field because
        // typedInto expects keys to land there before registration.
        control(*form, controls::nameField).setFocus();
        if (stage == KeyStage::BeforeRegistration) {
            return;
        }
        typeInto(*form, controls::nameField, "Кузнецов");
        click(*form, controls::registerButton);
        click(*form, controls::nextButton);
        if (stage == KeyStage::Answered || stage == KeyStage::AfterGrading ||
            stage == KeyStage::PanelAnswered) {
            click(*form, controls::answer4);  // wrong: no question has right answer 4
        }
        // With one question asked and answered, the second click on the same button grades the
        // test instead of showing another question.
        if (stage == KeyStage::AfterGrading) {
            click(*form, controls::nextButton);
        }
        // The click on the text puts the focus inside the panel. After an answer keys are typed
        // there, but while a question waits they must still answer it.
        if (stage == KeyStage::PanelWaiting || stage == KeyStage::PanelAnswered) {
            click(*form, controls::resultsButton);
            click(*form, controls::resultsText);
        }
        QCoreApplication::processEvents();
    }
};

// Sixteen keys in groups of four, one group for each answer, built on the first call and kept. The
// data function works out the answer number from a key's position, so a new kind of key changes
// the group size it divides by.
const std::vector<Key>& answerKeys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> all;
        for (int k = 0; k < 4; ++k) {
            const QString digit = QString::number(k + 1);
            // The capitals А, Б, В and Г have consecutive code points, so k = 2 gives В. The small
            // letter uses the capital's code too, as Qt key codes do not tell case; only the
            // modifiers and the text differ.
            const QChar capital(u'А' + k);
            all.push_back({"main row", Qt::Key_1 + k, Qt::NoModifier, digit});
            all.push_back({"keypad", Qt::Key_1 + k, Qt::KeypadModifier, digit});
            all.push_back({"capital", capital.unicode(), Qt::ShiftModifier, QString(capital)});
            all.push_back({"small", capital.unicode(), Qt::NoModifier, QString(capital.toLower())});
        }
        return all;
    }();
    return keys;
}

// There is no default case, so a compiler can warn when a new stage has no name here.
const char* stageName(KeyStage stage) {
    switch (stage) {
        case KeyStage::BeforeRegistration:
            return "before registration";
        case KeyStage::Waiting:
            return "waiting for an answer";
        case KeyStage::Answered:
            return "answered";
        case KeyStage::AfterGrading:
            return "after grading";
        case KeyStage::PanelWaiting:
            return "panel open, waiting";
        case KeyStage::PanelAnswered:
            return "panel open, answered";
    }
    return "";
}

// Where a key that does not answer is typed at each stage: the control with the focus, if it
// takes text.
const char* typedInto(KeyStage stage) {
    // An empty result means that no text is checked at that stage. PanelWaiting belongs there
    // although the panel's text was clicked, because the key is taken as an answer and not typed.
    switch (stage) {
        case KeyStage::BeforeRegistration:
            return controls::nameField;
        case KeyStage::PanelAnswered:
            return controls::resultsText;
        case KeyStage::Waiting:
        case KeyStage::Answered:
        case KeyStage::AfterGrading:
        case KeyStage::PanelWaiting:
            break;
    }
    return "";
}

// The two kinds of field have different getters, toPlainText and text; a name other than the
// results text is read as a line edit.
QString textOf(QWidget& form, const QString& name) {
    if (name == controls::resultsText) {
        return control<QPlainTextEdit>(form, name).toPlainText();
    }
    return control<QLineEdit>(form, name).text();
}

}  // namespace

// Lets a QVariant carry the enum, which addColumn and QFETCH rely on. The macro has to stand
// outside any namespace and before its first use.
Q_DECLARE_METATYPE(KeyStage)

class AnswerKeysTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest runs the slot with the _data ending first, then the test of the same name once for
    // each row.
    void keyAnswersOnlyWhileAQuestionWaits_data();
    void keyAnswersOnlyWhileAQuestionWaits();
    void otherKeysNeverAnswer_data();
    void otherKeysNeverAnswer();
    void aWholeTestRunsOnSpaceAndTheAnswerKeys();
    void keysInADialogStayInTheDialog();
};

// Crosses 6 stages, 2 labellings and 16 keys into 192 rows. Digits and letters are both tried
// under either labelling, since the captions must not limit which keys answer.
void AnswerKeysTest::keyAnswersOnlyWhileAQuestionWaits_data() {
    QTest::addColumn<KeyStage>("stage");
    QTest::addColumn<bool>("digits");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answers");  // the answer number the key gives, 0 for none
    for (const KeyStage stage :
         {KeyStage::BeforeRegistration, KeyStage::Waiting, KeyStage::Answered,
          KeyStage::AfterGrading, KeyStage::PanelWaiting, KeyStage::PanelAnswered}) {
        const bool waiting = stage == KeyStage::Waiting || stage == KeyStage::PanelWaiting;
        for (const bool digits : {false, true}) {
            for (std::size_t i = 0; i < answerKeys().size(); ++i) {
                const Key& key = answerKeys()[i];
                // Integer division finds the group: i = 9 gives 9 / 4 + 1 = 3, a key for В. The
                // row carries the index and not the Key itself, which has no metatype declared.
                const int k = static_cast<int>(i / 4) + 1;
                QTest::addRow("%s, %s, %s %s", stageName(stage), digits ? "1 2 3 4" : "А Б В Г",
                              key.name, qPrintable(key.text))
                    << stage << digits << static_cast<int>(i) << (waiting ? k : 0);
            }
        }
    }
}

// Takes the text, colours and counters before the key, then compares them after it. A key that
// answers must change the question's state, and one that does not must leave it alone.
void AnswerKeysTest::keyAnswersOnlyWhileAQuestionWaits() {
    QFETCH(KeyStage, stage);
    QFETCH(bool, digits);
    QFETCH(int, key);
    QFETCH(int, answers);
    StagedWindow window(stage, digits);
    QWidget& form = *window.form;
    const Key& pressed = answerKeys()[static_cast<std::size_t>(key)];
    const QString where = typedInto(stage);
    const QString before = where.isEmpty() ? QString() : textOf(form, where);
    const QStringList colours = answerColours(form);
    const QStringList counted = counters(form);
    const int right = rightAnswerOnScreen(form);

    press(pressed);

    // An accepted key acts like a click: one answer is counted, the chosen button turns green or
    // red and the frame is disabled. The name field must not have received the letter as well.
    if (answers > 0) {
        QCOMPARE(counters(form).at(0), QStringLiteral("1"));
        QCOMPARE(answerColours(form), coloursWith(answers, answers == right ? green : red));
        QVERIFY(!control(form, controls::answerFrame).isEnabled());
        QCOMPARE(control<QLineEdit>(form, controls::nameField).text(), QStringLiteral("Кузнецов"));
    } else {
        QCOMPARE(answerColours(form), colours);
        QCOMPARE(counters(form), counted);
    }
    // A key that does not answer must not be swallowed either: its text is expected at the end of
    // what the focused field held before.
    if (!where.isEmpty()) {
        QCOMPARE(textOf(form, where), before + pressed.text);
    } else if (stage != KeyStage::BeforeRegistration) {
        QCOMPARE(control<QLineEdit>(form, controls::nameField).text(), QStringLiteral("Кузнецов"));
    }
    // Answering with a digit under letters, or the reverse, must not switch the captions.
    QCOMPARE(answerCaptions(form).at(0), digits ? QStringLiteral("1") : QStringLiteral("А"));
}

// Near misses of the answer keys: neighbours such as 5 and Д, Latin letters, and real answer keys
// held with Ctrl or Alt. The modifiers travel as int, so that the column needs no further
// metatype.
void AnswerKeysTest::otherKeysNeverAnswer_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("Latin B, the look-alike of В") << int(Qt::Key_B) << 0 << "B";
    QTest::newRow("Latin a") << int(Qt::Key_A) << 0 << "a";
    QTest::newRow("5") << int(Qt::Key_5) << 0 << "5";
    QTest::newRow("Д, the letter after Г") << 0x414 << 0 << "д";
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "1";
    QTest::newRow("Alt+А") << 0x410 << int(Qt::AltModifier) << "а";
    QTest::newRow("keypad End (Num Lock off)") << int(Qt::Key_End) << int(Qt::KeypadModifier) << "";
}

// The question is waiting, so an accepted key would raise the first counter to 1 and disable the
// frame. Both are checked to have stayed as they were.
void AnswerKeysTest::otherKeysNeverAnswer() {
    QFETCH(int, code);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    StagedWindow window(KeyStage::Waiting, false);
    QWidget& form = *window.form;
    press({"other", code, Qt::KeyboardModifiers(modifiers), text});
    QCOMPARE(counters(form).at(0), QStringLiteral("0"));
    QVERIFY(control(form, controls::answerFrame).isEnabled());
}

// With the focus on «Вопрос» the pupil takes the whole test without moving it.
void AnswerKeysTest::aWholeTestRunsOnSpaceAndTheAnswerKeys() {
    Setting setting;
    setting.dialogs.replies = {"3"};
    TrainerWindow form(setting.folder.path(), &setting.dialogs, setting.clock);
    form.showCentred();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    typeInto(form, controls::nameField, "Кузнецов");
    // Tab must lead from the name field straight to the registration button, or the Space after it
    // would not register.
    press({"Tab", Qt::Key_Tab, Qt::NoModifier, QString()});
    QCOMPARE(QApplication::focusWidget(), &control(form, controls::registerButton));
    pressSpace();  // registration; the count prompt answers "3"
    QTRY_COMPARE(QApplication::focusWidget(), &control(form, controls::nextButton));
    const QStringList letters{"а", "б", "в"};
    for (int question = 1; question <= 3; ++question) {
        pressSpace();
        QVERIFY2(control(form, controls::answerFrame).isEnabled(),
                 "Space on «Вопрос» shows a question");
        // «Вопрос» is disabled while its question waits, so the focus has to go elsewhere. The
        // check repeats until the focus arrives, as it does for the other focus moves here.
        QTRY_COMPARE(QApplication::focusWidget(), &control(form, controls::questionPicture));
        const int right = rightAnswerOnScreen(form);
        // Code and text come from the same number: right = 2 gives 0x411 and "б". Three letters
        // are enough because no question here has right answer 4.
        press({"letter", 0x410 + right - 1, Qt::NoModifier, letters.at(right - 1)});
        QCOMPARE(counters(form).at(0), QString::number(question));
        QTRY_COMPARE(QApplication::focusWidget(), &control(form, controls::nextButton));
    }
    // After the third answer the same button carries the grading caption, so one more Space ends
    // the test.
    QCOMPARE(control<QAbstractButton>(form, controls::nextButton).text(), QStringLiteral("Оценка"));
    pressSpace();
    QCOMPARE(control<QLineEdit>(form, controls::resultLine).text(),
             QStringLiteral("Тест закончен, оценка - 5"));
    QCOMPARE(counters(form), (QStringList{"3", "3", "0", "3"}));
    QVERIFY(setting.folder.journalText().find("Кузнецов") != std::string::npos);
    QCOMPARE(setting.dialogs.messages.size(), std::size_t{0});
}

// A message box opened in the middle of a question (the window's own kind of box, as for
// «Инструкция») takes the keys itself: the key typed into its prompt is typed there, and the
// question still waits for its answer.
void AnswerKeysTest::keysInADialogStayInTheDialog() {
    StagedWindow window(KeyStage::Waiting, false);
    QWidget& form = *window.form;
    WindowDialogs boxes(&form);
    std::string typed;
    // askText blocks in its own event loop until the box closes, so the typing is queued
    // beforehand and runs inside that loop. Started after the call, it would never get its turn.
    QTimer::singleShot(0, [] {
        // Waits until the focus is inside the box. Sent earlier, the keys would go to whatever had
        // the focus in the main window.
        QTRY_VERIFY(QApplication::activeModalWidget() && QApplication::focusWidget() &&
                    QApplication::focusWidget()->window() == QApplication::activeModalWidget());
        press({"2", Qt::Key_2, Qt::NoModifier, "2"});
        press({"Б", 0x411, Qt::NoModifier, "б"});
        // Enter closes the box and lets askText return the typed text.
        press({"Enter", Qt::Key_Return, Qt::NoModifier, "\r"});
    });
    typed = boxes.askText("Сколько вопросов?", "Тестолёт", "");
    QCOMPARE(QString::fromStdString(typed), QStringLiteral("2б"));
    // Both 2 and Б would have answered the question in the main window, so a counter still at 0
    // shows that neither reached it.
    QCOMPARE(counters(form).at(0), QStringLiteral("0"));
    QVERIFY(control(form, controls::answerFrame).isEnabled());
}

QTEST_MAIN(AnswerKeysTest)
#include "answer_keys_test.moc"
