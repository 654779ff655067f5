// "Инструкция" and "Информация": their texts, and that they change nothing at any stage.
#include <QRegularExpression>
#include <QTest>

#include "question_folder.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/texts.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

// Pins both help texts down to their line breaks, then proves on a live window that reading them
// has no side effects. The data-driven test brings a window to the stage its row names, takes a
// snapshot, presses the help buttons and compares the state with the snapshot. The messages land
// in the scripted dialogs that the test shares with the window, so titles, texts and icons are
// read back from there. Stage travels as a test data column, which needs this declaration, and the
// macro has to stand outside every namespace.
Q_DECLARE_METATYPE(testolet::testing::Stage)

namespace {

// Everything a help box must leave as it was.
QStringList snapshot(QWidget& form) {
    // All of it goes into one flat list of strings, so a single QCOMPARE covers it and reports the
    // first index that differs. isVisibleTo asks whether the panel would show along with the form,
    // so the answer does not depend on the form being on screen.
    return answerColours(form) + counters(form) + answerCaptions(form) +
           QStringList{
               QString::number(pictureWidth(form)),
               control(form, controls::resultsPanel).isVisibleTo(&form) ? "panel" : "no panel",
               control(form, controls::answerFrame).isEnabled() ? "answerable" : "locked"};
}

}  // namespace

class HelpTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void instructionTextIsFourteenLinesEachEndedByCrLf();
    void informationTextIsFiveLinesWithoutAFinalBreak();
    void helpButtonsChangeNothingAtAnyStage_data();
    void helpButtonsChangeNothingAtAnyStage();
};

void HelpTextsTest::instructionTextIsFourteenLinesEachEndedByCrLf() {
    const QString text = QString::fromStdString(texts::instructionText());
    // The size is in UTF-16 units after decoding, so a Cyrillic letter counts as one, not as its
    // two UTF-8 bytes. The 14 breaks take 28 of the 1013.
    QCOMPARE(text.size(), 1013);
    QVERIFY(text.endsWith("\r\n"));
    QCOMPARE(text.count("\r\n"), 14);
    QCOMPARE(text.count('\r'), 14);  // no lone CR or LF: every break is CR LF
    QCOMPARE(text.count('\n'), 14);
    const QStringList lines = text.split("\r\n");
    // A split gives one piece more than there are breaks: 14 breaks make 15 pieces, the last one
    // empty because nothing follows the final break.
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines.back(), QString());
    QCOMPARE(
        lines.front(),
        QStringLiteral("Для начала тестирования введите данные о себе (Фамилию, Имя, Класс)."));
    QCOMPARE(lines.at(8), QStringLiteral("оценка 5, если выполнено верно 90-100%,"));
    QCOMPARE(lines.at(11), QStringLiteral("2 - менее 50%."));
    QCOMPARE(lines.at(13),
             QStringLiteral("Для повторного тестирования нажмите кнопку [Новый тест]."));
    // Plain hyphens and brackets, and no Latin letter standing in for a Cyrillic one.
    QVERIFY(!text.contains(QRegularExpression("[–—«»]")));
    QVERIFY(!text.contains(QRegularExpression("[A-Za-z]")));
}

void HelpTextsTest::informationTextIsFiveLinesWithoutAFinalBreak() {
    const QString text = QString::fromStdString(texts::informationText());
    const QStringList lines = text.split("\r\n");
    QCOMPARE(lines,
             QStringList({"Данная программа адресована всем любителям физики и предназначена для "
                          "подготовки к ЕГЭ.",
                          "", "Желаю успеха на экзамене!", "С уважением, Верхолан", "Зарянск"}));
    // Five pieces mean four CR LF pairs, so four of each character leaves no room for a lone CR or
    // LF.
    QCOMPARE(text.count('\r'), 4);
    QCOMPARE(text.count('\n'), 4);
}

void HelpTextsTest::helpButtonsChangeNothingAtAnyStage_data() {
    QTest::addColumn<Stage>("stage");
    QTest::newRow("not registered") << Stage::NotRegistered;
    QTest::newRow("a question waits for its answer") << Stage::Asking;
    QTest::newRow("answered, results panel open") << Stage::AnsweredQuestionsLeft;
}

void HelpTextsTest::helpButtonsChangeNothingAtAnyStage() {
    QFETCH(Stage, stage);
    // Declared before the form because the window gets the address of s.dialogs: locals are
    // destroyed in reverse order, so the window goes first.
    Setting s;
    s.dialogs.replies = {"3"};
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    // The stages build on one another: the first row skips both blocks, Asking runs this one, and
    // the last row runs both.
    if (stage != Stage::NotRegistered) {
        typeInto(form, controls::nameField, "Волкова");
        click(form, controls::registerButton);
        click(form, controls::nextButton);
    }
    if (stage == Stage::AnsweredQuestionsLeft) {
        click(form, controls::answer4);
        click(form, controls::resultsButton);
    }
    const QStringList before = snapshot(form);

    // Instructions come twice, around Information, so message 2 can be compared with message 0 to
    // show that a repeat gives the same text.
    for (const char* button : {controls::instructionsButton, controls::informationButton,
                               controls::instructionsButton}) {
        click(form, button);
    }

    QCOMPARE(snapshot(form), before);
    // An unchanged snapshot would also pass if the set-up had ended in the wrong stage, hence this
    // separate check. An empty string means no differences.
    QCOMPARE(stageDifferences(form, stage), QString());
    // Exactly three also means that the set-up clicks showed no message. A failed QCOMPARE leaves
    // the function, so the indexes 0 to 2 below are in range.
    QCOMPARE(s.dialogs.messages.size(), std::size_t{3});
    QCOMPARE(s.dialogs.messages[0].title, std::string("Инструкция"));
    QCOMPARE(s.dialogs.messages[1].title, std::string("Информация"));
    QCOMPARE(s.dialogs.messages[2].prompt, s.dialogs.messages[0].prompt);
    QCOMPARE(s.dialogs.messages[0].prompt, texts::instructionText());
    QCOMPARE(s.dialogs.messages[1].prompt, texts::informationText());
    for (const ShownMessage& shown : s.dialogs.messages) {
        QCOMPARE(shown.icon, quiz::MessageIcon::Information);
    }
    if (stage == Stage::Asking) {  // the pending question can still be answered
        click(form, controls::answer2);
        QCOMPARE(counters(form).front(), QStringLiteral("1"));
    }
}

QTEST_MAIN(HelpTextsTest)
#include "help_texts_test.moc"
