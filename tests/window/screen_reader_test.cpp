// What a screen reader is told: the announcements of answers, of the right answer and of the
// grade, the accessible descriptions of the answer buttons and of the question picture.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>
#include <map>

#include "three_questions.h"
#include "window/control_names.h"
#include "window/trainer_window.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

// Each time the notification appears, the message it says. It appears anew for each message;
// the toolkit tells the screen reader of each appearance (the test on the real accessibility
// bus hears them), the offscreen platform has no bridge to tell.
class Announcements : public QObject {
  public:
    // Messages in the order of their appearance. Tests compare the whole list, so an extra or
    // repeated announcement fails them too.
    QStringList said;

    void listen(QWidget& announcement) { announcement.installEventFilter(this); }

  protected:
    // The filter sees the show event before the widget does, so the name must be set before the
    // widget is shown. A name changed while the widget stays visible adds nothing here. The cast
    // holds because listen accepts only widgets, and returning false lets the event go on to its
    // receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            said << static_cast<QWidget*>(watched)->accessibleName();
        }
        return false;
    }
};

// The texts come in button order, so button k is at index k - 1.
QStringList answerDescriptions(QWidget& form) {
    QStringList descriptions;
    for (int k = 1; k <= 4; ++k) {
        descriptions << control(form, answerButtonName(k)).accessibleDescription();
    }
    return descriptions;
}

// Digit key codes follow one another, so k = 3 gives Key_3 with the text "3". The event goes
// straight to the focused widget, which must exist, and climbs to its parents if ignored. Events
// posted in response are then processed before the function returns.
void pressDigit(int k) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_0 + k, Qt::NoModifier, QString::number(k));
    QApplication::sendEvent(QApplication::focusWidget(), &down);
    QCoreApplication::processEvents();
}

// A window with a registered pupil, ready for the first question. The order of the members
// matters: they are destroyed in reverse, so the listener goes first, then the window, and last
// the setting whose dialogs and clock the window was given.
struct RegisteredWindow {
    Setting setting;
    std::unique_ptr<TrainerWindow> form;
    Announcements heard;

    explicit RegisteredWindow(const char* count) {
        // The reply has to be in place before the register button is clicked, because that click
        // asks for the number of questions.
        setting.dialogs.replies = {count};
        form =
            std::make_unique<TrainerWindow>(setting.folder.path(), &setting.dialogs, setting.clock);
        form->showCentred();
        typeInto(*form, controls::nameField, "Кузнецов");
        click(*form, controls::registerButton);
        // Listening starts only after registration, so the recorded list begins with what the test
        // itself causes.
        heard.listen(control(*form, "Announcement"));
    }
};

}  // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

  private slots:
    void answerIsAnnouncedWithTheCounters_data();
    void answerIsAnnouncedWithTheCounters();
    void rightAnswerIsDescribedAndAnnouncedInTheShownLabelling_data();
    void rightAnswerIsDescribedAndAnnouncedInTheShownLabelling();
    void gradeIsAnnounced();
    void pictureIsDescribedByTheFileBesideIt();
    void announcementIsANotificationOutOfTheWay();
};

void ScreenReaderTest::answerIsAnnouncedWithTheCounters_data() {
    QTest::addColumn<bool>("rightOne");
    QTest::newRow("right") << true;
    QTest::newRow("wrong") << false;
}

void ScreenReaderTest::answerIsAnnouncedWithTheCounters() {
    QFETCH(bool, rightOne);
    RegisteredWindow window("3");
    TrainerWindow& form = *window.form;
    click(form, controls::nextButton);
    const int right = rightAnswerOnScreen(form);
    // Button 4 is never the right one in these questions, so it serves as the wrong answer
    // whichever question is drawn.
    const int k = rightOne ? right : 4;
    pressDigit(k);

    const QString outcome = rightOne ? "верно" : "неверно";
    QStringList expected{"", "", "", ""};
    expected[k - 1] = outcome;
    QCOMPARE(answerDescriptions(form), expected);
    // The comparison is retried because the announcement may appear only after later events. It
    // also proves that showing the question announced nothing.
    QTRY_COMPARE(window.heard.said,
                 QStringList{rightOne ? "Верно. Дано ответов: 1 из 3. Верно: 1, неверно: 0."
                                      : "Неверно. Дано ответов: 1 из 3. Верно: 0, неверно: 1."});

    click(form, controls::nextButton);  // the next question: the buttons say nothing again
    QCOMPARE(answerDescriptions(form), (QStringList{"", "", "", ""}));
}

void ScreenReaderTest::rightAnswerIsDescribedAndAnnouncedInTheShownLabelling_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("captions");
    // Three captions are enough, because the right answer is always 1, 2 or 3.
    QTest::newRow("letters") << controls::letterOption << QStringList{"А", "Б", "В"};
    QTest::newRow("digits") << controls::digitOption << QStringList{"1", "2", "3"};
}

void ScreenReaderTest::rightAnswerIsDescribedAndAnnouncedInTheShownLabelling() {
    QFETCH(QString, option);
    QFETCH(QStringList, captions);
    RegisteredWindow window("1");
    TrainerWindow& form = *window.form;
    click(form, option);
    click(form, controls::nextButton);
    const int right = rightAnswerOnScreen(form);
    pressDigit(4);  // wrong: no question has right answer 4
    click(form, controls::revealButton);

    QStringList expected{"", "", "", "неверно"};
    // If the right answer is 2, the descriptions are "", "верный ответ", "", "неверно", and the
    // second announcement names Б with letters or 2 with digits.
    expected[right - 1] = "верный ответ";
    QCOMPARE(answerDescriptions(form), expected);
    QTRY_COMPARE(
        window.heard.said,
        (QStringList{"Неверно. Дано ответов: 1 из 1. Верно: 0, неверно: 1. Это был последний "
                     "вопрос: дальше «Оценка».",
                     "Верный ответ: " + captions.at(right - 1) + "."}));
}

void ScreenReaderTest::gradeIsAnnounced() {
    RegisteredWindow window("2");
    TrainerWindow& form = *window.form;
    for (int question = 0; question < 2; ++question) {
        click(form, controls::nextButton);
        pressDigit(rightAnswerOnScreen(form));
    }
    click(form, controls::nextButton);
    // Only the last message is compared, since the two answers were announced before it. Both were
    // right, which gives the grade 5.
    QTRY_COMPARE(window.heard.said.last(),
                 QStringLiteral("Тест закончен, оценка - 5. Верно 2 из 2."));
    QCOMPARE(answerDescriptions(form), (QStringList{"", "", "", ""}));
    QCOMPARE(control(form, controls::questionPicture).accessibleDescription(), QString());
}

// q1 has a description in UTF-8, q2 none, and in place of q3's a folder.
void ScreenReaderTest::pictureIsDescribedByTheFileBesideIt() {
    // The description files are created after the window is built and registered, so the test
    // relies on their being read no earlier than when a question is shown.
    RegisteredWindow window("3");
    TrainerWindow& form = *window.form;
    window.setting.folder.writeBytes("q1.txt", "График скорости тела.\r\nВарианты: 1) 2 м/с².");
    std::filesystem::create_directory(window.setting.folder.path() / "q3.txt");
    const std::map<int, QString> expected{{1, "График скорости тела.\nВарианты: 1) 2 м/с²."},
                                          {2, ""},
                                          {3, "Описание рисунка «q3.txt» — это папка, а не файл."}};
    for (int question = 0; question < 3; ++question) {
        click(form, controls::nextButton);
        // Questions may come in any order, so the right answer identifies the picture: q1 has
        // answer 1, q2 has 2 and q3 has 3.
        const int shown = rightAnswerOnScreen(form);
        QCOMPARE(control(form, controls::questionPicture).accessibleDescription(),
                 expected.at(shown));
        QCOMPARE(control(form, controls::questionPicture).accessibleName(),
                 QStringLiteral("Рисунок вопроса"));
        pressDigit(1);
    }
}

void ScreenReaderTest::announcementIsANotificationOutOfTheWay() {
    RegisteredWindow window("1");
    TrainerWindow& form = *window.form;
    QWidget& announcement = control(form, "Announcement");
    // Qt owns the returned interface, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&announcement);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    click(form, controls::nextButton);
    pressDigit(1);
    QVERIFY(announcement.isVisible());
    // The widget has to be visible for its show events to occur, yet with no size, no focus and no
    // mouse input it cannot disturb the pupil.
    QCOMPARE(announcement.size(), QSize(0, 0));
    QCOMPARE(announcement.focusPolicy(), Qt::NoFocus);
    QVERIFY(announcement.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Compares the name the accessibility interface gives with the one recorded at the last
    // appearance, which ties the listener's record to what a screen reader can query.
    QCOMPARE(accessible->text(QAccessible::Name), window.heard.said.last());
}

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
