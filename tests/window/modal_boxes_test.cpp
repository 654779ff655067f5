// The real modal boxes, opened by the window and dismissed as a person would.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "modal_waiter.h"
#include "question_folder.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/texts.h"
#include "window/trainer_window.h"
#include "window/window_dialogs.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

// Each test hands whenModalOpens a callback before it makes the call that opens a box, since that
// call does not return until the box is closed. The callback copies what the box shows into a
// SeenBox or SeenPrompt on the test's stack and then presses a button, which lets the blocked call
// return; only then does the test compare the copy. Some tests call WindowDialogs directly, the
// others click through a TrainerWindow. The declaration below lets MessageIcon be a column of test
// data.
Q_DECLARE_METATYPE(quiz::MessageIcon)

namespace {

// What a person sees in a message box.
struct SeenBox {
    // Set only when the expected kind of box came up; the tests check it first, as the other
    // fields otherwise hold just their defaults.
    bool opened = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool modal = false;
    bool wraps = false;
    // In pixels, to be compared with the width of a line of text.
    int width = 0;
};

// Reads the message box and presses its OK button.
void readAndPressOk(QWidget& widget, SeenBox& seen) {
    // A window of another kind is closed rather than left open, so that the call that opened it
    // returns and the test fails on opened instead of hanging.
    auto* box = qobject_cast<QMessageBox*>(&widget);
    if (!box) {
        widget.close();
        return;
    }
    seen.opened = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
        seen.buttons << button->text();
    }
    seen.modal = box->isModal() || box->windowModality() != Qt::NonModal;
    // QMessageBox has no accessor for its text label, so it is found by the object name Qt gives
    // it.
    seen.wraps = box->findChild<QLabel*>("qt_msgbox_label")->wordWrap();
    seen.width = box->width();
    // Last, because the click closes the box: everything the test needs has been copied by now.
    QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
}

struct SeenPrompt {
    bool opened = false;
    QString title;
    QString prompt;
    QString offered;
    bool wraps = false;
    QStringList buttons;
};

// Reads the prompt, types text into its line (when given) and presses OK or Cancel.
void answerPrompt(QWidget& widget, SeenPrompt& seen, const QString& typed, bool ok) {
    // Both the line and the button row must be there for the widget to count as a prompt; a
    // message box, for one, has no promptLine and is closed unread.
    auto* line = widget.findChild<QLineEdit*>("promptLine");
    auto* buttons = widget.findChild<QDialogButtonBox*>();
    if (!line || !buttons) {
        widget.close();
        return;
    }
    seen.opened = true;
    seen.title = widget.windowTitle();
    seen.prompt = widget.findChild<QLabel*>("promptText")->text();
    seen.wraps = widget.findChild<QLabel*>("promptText")->wordWrap();
    seen.offered = line->text();
    for (QAbstractButton* button : buttons->buttons()) {
        seen.buttons << button->text();
    }
    // Null leaves the offered text alone, so OK then returns the default.
    if (!typed.isNull()) {
        QTest::keyClicks(line, typed);  // the offered text is selected: typing replaces it
    }
    // Picked by its standard role, so neither the order nor the wording of the buttons matters.
    QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                      Qt::LeftButton);
}

}  // namespace

class ModalBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs a slot named with _data first and then the slot of the same name once for each
    // row it added.
    void messageBoxHasTextIconTitleAndOneOk_data();
    void messageBoxHasTextIconTitleAndOneOk();
    void promptOffersTheDefaultAndReturnsWhatWasTyped_data();
    void promptOffersTheDefaultAndReturnsWhatWasTyped();
    void longLinesWrapInsideTheBox();
    void registrationThroughTheRealBoxes();
    void helpButtonsOpenTheirBoxes_data();
    void helpButtonsOpenTheirBoxes();
};

void ModalBoxesTest::messageBoxHasTextIconTitleAndOneOk_data() {
    QTest::addColumn<std::string>("prompt");
    QTest::addColumn<quiz::MessageIcon>("icon");
    QTest::addColumn<QString>("shownText");
    // Kept as int, a type Qt Test can already store and compare.
    QTest::addColumn<int>("shownIcon");
    QTest::newRow("lone CR, exclamation")
        << std::string("Первая\rВторая") << quiz::MessageIcon::Exclamation << "Первая\nВторая"
        << int(QMessageBox::Warning);
    // CR LF must count as one break: the four characters between the words become two line feeds,
    // not four.
    QTest::newRow("CR LF, information")
        << std::string("Первая\r\n\r\nТретья") << quiz::MessageIcon::Information
        << "Первая\n\nТретья" << int(QMessageBox::Information);
}

void ModalBoxesTest::messageBoxHasTextIconTitleAndOneOk() {
    QFETCH(std::string, prompt);
    QFETCH(quiz::MessageIcon, icon);
    QFETCH(QString, shownText);
    QFETCH(int, shownIcon);
    WindowDialogs dialogs;
    SeenBox seen;
    whenModalOpens([&seen](QWidget& box) { readAndPressOk(box, seen); });
    dialogs.showMessage(prompt, icon, "Заголовок");
    QVERIFY(seen.opened);
    QVERIFY(seen.modal);
    QCOMPARE(seen.title, QStringLiteral("Заголовок"));
    QCOMPARE(seen.text, shownText);
    QCOMPARE(int(seen.icon), shownIcon);
    // Comparing the whole list also proves there is no second button.
    QCOMPARE(seen.buttons, QStringList({"ОК"}));
}

void ModalBoxesTest::promptOffersTheDefaultAndReturnsWhatWasTyped_data() {
    QTest::addColumn<QString>("typed");  // null: nothing typed
    QTest::addColumn<bool>("ok");
    QTest::addColumn<std::string>("result");
    QTest::newRow("typed, OK") << "7" << true << std::string("7");
    QTest::newRow("default kept, OK") << QString() << true << std::string("12");
    // Cancel gives an empty string even though 7 stands in the line, so the caller gets neither
    // the typed text nor the default.
    QTest::newRow("typed, Cancel") << "7" << false << std::string();
}

void ModalBoxesTest::promptOffersTheDefaultAndReturnsWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(std::string, result);
    WindowDialogs dialogs;
    SeenPrompt seen;
    // The captured locals outlive the callback, which runs inside askText below.
    whenModalOpens([&](QWidget& box) { answerPrompt(box, seen, typed, ok); });
    const std::string answer = dialogs.askText(
        "Тест содержит 12 вопросов.\rНа какое количество заданий Вы будете отвечать?",
        "Ввод количества заданий.", "12");
    QVERIFY(seen.opened);
    QCOMPARE(answer, result);
    QCOMPARE(seen.title, QStringLiteral("Ввод количества заданий."));
    QCOMPARE(seen.prompt, QStringLiteral("Тест содержит 12 вопросов.\n"
                                         "На какое количество заданий Вы будете отвечать?"));
    QCOMPARE(seen.offered, QStringLiteral("12"));
    QCOMPARE(seen.buttons.size(), 2);
}

// The second line of the instructions is far wider than any box: the box breaks it.
void ModalBoxesTest::longLinesWrapInsideTheBox() {
    WindowDialogs dialogs;
    SeenBox seen;
    whenModalOpens([&seen](QWidget& box) { readAndPressOk(box, seen); });
    const std::string text = texts::instructionText();
    dialogs.showMessage(text, quiz::MessageIcon::Information, texts::kInstructionTitle);
    QVERIFY(seen.opened);
    QVERIFY(seen.wraps);
    const QString secondLine = seen.text.split('\n').at(1);
    // Shows that the wrapping is needed: on one line, this text would be wider than the whole box.
    QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(secondLine) > seen.width);

    SeenPrompt prompt;
    // Only the wrapping matters here, so the prompt is cancelled with nothing typed.
    whenModalOpens([&](QWidget& box) { answerPrompt(box, prompt, QString(), false); });
    dialogs.askText(secondLine.toStdString(), "Длинная строка", "");
    QVERIFY(prompt.opened);
    QVERIFY(prompt.wraps);
}

void ModalBoxesTest::registrationThroughTheRealBoxes() {
    QuestionFolder folder;
    writeThreeQuestions(folder);
    FixedClock clock;
    // With nullptr where other tests pass scripted dialogs, the window opens real boxes.
    TrainerWindow form(folder.path(), nullptr, clock);
    QVERIFY(showWindow(form));

    SeenBox emptyName;
    whenModalOpens([&](QWidget& box) { readAndPressOk(box, emptyName); });
    click(form, controls::registerButton);
    QVERIFY(emptyName.opened);
    QCOMPARE(emptyName.text, QStringLiteral("Заполните поле регистрации"));
    QCOMPARE(emptyName.title, QStringLiteral("Регистрация"));
    QCOMPARE(int(emptyName.icon), int(QMessageBox::Warning));
    // The refused click must leave the window at the stage it was in.
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());

    typeInto(form, controls::nameField, "Иванов Пётр 9А");
    SeenPrompt count;
    // Fewer than the three questions offered, so that the answer can be told from the default.
    whenModalOpens([&](QWidget& box) { answerPrompt(box, count, "2", true); });
    click(form, controls::registerButton);
    QVERIFY(count.opened);
    QCOMPARE(count.offered, QStringLiteral("3"));
    QCOMPARE(stageDifferences(form, Stage::Registered), QString());
    // The last counter takes the typed 2, not the offered 3.
    QCOMPARE(counters(form), QStringList({"0", "0", "0", "2"}));
}

void ModalBoxesTest::helpButtonsOpenTheirBoxes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("Инструкция") << controls::instructionsButton << "Инструкция"
                                << "Для начала тестирования"
                                << "[Новый тест].\n";
    QTest::newRow("Информация") << controls::informationButton << "Информация"
                                << "Данная программа"
                                << "Верхолан\nЗарянск";
}

void ModalBoxesTest::helpButtonsOpenTheirBoxes() {
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QuestionFolder folder;
    writeThreeQuestions(folder);
    FixedClock clock;
    TrainerWindow form(folder.path(), nullptr, clock);
    QVERIFY(showWindow(form));
    SeenBox seen;
    whenModalOpens([&](QWidget& box) { readAndPressOk(box, seen); });
    click(form, button);
    QVERIFY(seen.opened);
    QCOMPARE(seen.title, title);
    QCOMPARE(int(seen.icon), int(QMessageBox::Information));
    QVERIFY(seen.text.startsWith(start));
    // On failure the last 30 characters are printed, enough to see how the text really ends.
    QVERIFY2(seen.text.endsWith(end), qPrintable(seen.text.right(30)));
    QVERIFY(!seen.text.contains('\r'));
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it.
QTEST_MAIN(ModalBoxesTest)
#include "modal_boxes_test.moc"
