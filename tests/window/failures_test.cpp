// The sound forms of the program's failures: each is shown, and the trainer goes on.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <stdexcept>

#include "question_folder.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/answer_button.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

// Needed for the column of expected error kinds, which QTest stores in a QVariant.
Q_DECLARE_METATYPE(quiz::ErrorKind)

namespace {

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Registers for all questions and shows the first one.
void startTest(TrainerWindow& form, ScriptedDialogs& dialogs, const std::string& count) {
    // The reply must be in place before the click on registration, which asks for the number of
    // questions. The count decides how long the test is: "1" lets the first answer be followed by
    // grading.
    dialogs.replies = {count};
    typeInto(form, controls::nameField, "Смирнов");
    click(form, controls::registerButton);
    click(form, controls::nextButton);
}

}  // namespace

// Breaks one thing at a time in the set folder or the dialogs, then checks three matters: what the
// message says, which stage the window is left in, and whether it can still be used.
class FailuresTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void questionFileThatCannotLoadStopsBeforeAnyWindow_data();
    void questionFileThatCannotLoadStopsBeforeAnyWindow();
    void pictureThatCannotBeShownLeavesTheQuestionAnswerable_data();
    void pictureThatCannotBeShownLeavesTheQuestionAnswerable();
    void journalNotWritableAtGradingKeepsTheResult();
    void journalNotWritableOnClearKeepsTheList();
    void unexpectedFailureInAHandlerIsShown_data();
    void unexpectedFailureInAHandlerIsShown();
    void answerButtonsExistOnlyFromOneToFour_data();
    void answerButtonsExistOnlyFromOneToFour();

  private:
    // Shared by the tests but replaced before each run, so a test may damage its folder freely.
    std::unique_ptr<Setting> setting_;
};

// QTest calls this before every test function and again for each data row. Without it a folder
// made in place of the journal would still be there for the next row.
void FailuresTest::init() {
    setting_ = std::make_unique<Setting>();
}

// The dash stands for no file, which keeps that case apart from a file of no bytes. The two give
// different errors: FileNotFound for the first and InputPastEnd for the second.
void FailuresTest::questionFileThatCannotLoadStopsBeforeAnyWindow_data() {
    QTest::addColumn<QByteArray>("questionFile");  // "-" : no question file at all
    QTest::addColumn<quiz::ErrorKind>("kind");
    QTest::newRow("missing") << QByteArray("-") << quiz::ErrorKind::FileNotFound;
    QTest::newRow("empty") << QByteArray() << quiz::ErrorKind::InputPastEnd;
    // The line is complete but 7 is not an answer number, so the file counts as bad. In the next
    // row the text ends where an answer should follow, which is reading past the end.
    QTest::newRow("answer 7") << QByteArray("\"Тест\"\r\nq1.png,7\r\n")
                              << quiz::ErrorKind::BadQuestionFile;
    QTest::newRow("answer missing")
        << QByteArray("\"Тест\"\r\nq1.png\r\n") << quiz::ErrorKind::InputPastEnd;
}

void FailuresTest::questionFileThatCannotLoadStopsBeforeAnyWindow() {
    QFETCH(QByteArray, questionFile);
    QFETCH(quiz::ErrorKind, kind);
    Setting& s = *setting_;
    // The set comes with a sound question file, so it is removed first; the row then writes its
    // own or leaves none.
    QFile::remove(s.folder.file("Коды.txt"));
    if (questionFile != "-") {
        s.folder.writeBytes("Коды.txt", questionFile);
    }
    try {
        TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
        // Reached only if the constructor did not throw.
        QFAIL("the window was built on a question file that cannot load");
    } catch (const quiz::QuizError& error) {
        QCOMPARE(error.kind(), kind);
        // The text must name the file, so that whoever sees the error knows which one to mend.
        QVERIFY2(contains(error.what(), "Коды.txt"), error.what());
    }
    // The error goes to the caller, not to a dialog, and unwinding must leave no half-built window
    // behind.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(s.dialogs.messages.empty());
}

// Each row pairs the picture's bytes with a piece of the expected message. Plain text and an empty
// file share one reason, while a damaged PNG has a reason of its own.
void FailuresTest::pictureThatCannotBeShownLeavesTheQuestionAnswerable_data() {
    QTest::addColumn<QByteArray>("pictureBytes");  // "-" : no picture file
    QTest::addColumn<std::string>("reason");
    QTest::newRow("missing") << QByteArray("-") << std::string("файл не найден");
    QTest::newRow("not an image") << QByteArray("this is no picture")
                                  << std::string("формат не поддерживается");
    QTest::newRow("empty file") << QByteArray() << std::string("формат не поддерживается");
    QTest::newRow("broken PNG") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")
                                << std::string("повреждён");
}

void FailuresTest::pictureThatCannotBeShownLeavesTheQuestionAnswerable() {
    QFETCH(QByteArray, pictureBytes);
    QFETCH(std::string, reason);
    Setting& s = *setting_;
    // A single question with right answer 1, so the click on the first button below is both the
    // right answer and the last one.
    s.folder.writeQuestions("Один вопрос", {{"рисунок.png", 1}});
    if (pictureBytes != "-") {
        s.folder.writeBytes("рисунок.png", pictureBytes);
    }
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    startTest(form, s.dialogs, "1");

    // Exactly one message, so the failure is not reported twice for the same question.
    QCOMPARE(s.dialogs.messages.size(), std::size_t{1});
    const ShownMessage& shown = s.dialogs.messages[0];
    QCOMPARE(shown.icon, quiz::MessageIcon::Exclamation);
    QVERIFY2(contains(shown.prompt, "рисунок.png"), shown.prompt.c_str());
    QVERIFY2(contains(shown.prompt, reason), shown.prompt.c_str());
    // No picture is shown, yet the stage is the usual one for a question that waits.
    QCOMPARE(pictureWidth(form), 0);
    QCOMPARE(stageDifferences(form, Stage::Asking), QString());

    // The test then runs to its end: the answer is judged and counted, and the next click grades
    // it.
    click(form, controls::answer1);
    QCOMPARE(answerColours(form), coloursWith(1, green));
    QCOMPARE(counters(form), QStringList({"1", "1", "0", "1"}));
    click(form, controls::nextButton);
    QCOMPARE(stageDifferences(form, Stage::Finished), QString());
}

void FailuresTest::journalNotWritableAtGradingKeepsTheResult() {
    Setting& s = *setting_;
    QVERIFY(QDir(s.folder.file("")).mkdir("Результаты.txt"));  // a folder where the file goes
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    startTest(form, s.dialogs, "1");
    click(form, controls::answer1);
    click(form, controls::nextButton);

    QCOMPARE(s.dialogs.messages.size(), std::size_t{1});
    const ShownMessage& shown = s.dialogs.messages[0];
    QCOMPARE(shown.icon, quiz::MessageIcon::Exclamation);
    QVERIFY2(contains(shown.prompt, "сохранён на этом компьютере"), shown.prompt.c_str());
    QVERIFY2(contains(shown.prompt, "Результаты.txt"), shown.prompt.c_str());
    // A failed save must not undo the grading: the window is at its finished stage and shows the
    // grade, and a new test can be started from there.
    QCOMPARE(stageDifferences(form, Stage::Finished), QString());
    QVERIFY(control<QLineEdit>(form, controls::resultLine)
                .text()
                .startsWith("Тест закончен, оценка - "));

    click(form, controls::newTestButton);
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
}

void FailuresTest::journalNotWritableOnClearKeepsTheList() {
    Setting& s = *setting_;
    s.folder.writeJournal({"Иванов : вопросов - 3"});
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    click(form, controls::resultsButton);
    // The order matters. The panel is opened while the journal can still be read, and only then
    // does a folder take its place. Done earlier, opening the panel would fail and clearing would
    // never be tried.
    QVERIFY(QFile::remove(s.folder.journalPath()));
    QVERIFY(QDir(s.folder.file("")).mkdir("Результаты.txt"));
    click(form, controls::clearJournalButton);

    QCOMPARE(s.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(s.dialogs.messages[0].icon, quiz::MessageIcon::Exclamation);
    // A clearing names itself, not a result that was never being saved.
    const std::string& prompt = s.dialogs.messages[0].prompt;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // message begins.
    QVERIFY2(prompt.rfind("Журнал результатов не очищен: ", 0) == 0, prompt.c_str());
    QVERIFY2(!contains(prompt, "Результат не сохранён"), prompt.c_str());
    QVERIFY2(contains(prompt, "Результаты.txt"), prompt.c_str());
    QVERIFY2(contains(prompt, "папка"), prompt.c_str());
    QVERIFY(control(form, controls::resultsPanel).isVisibleTo(&form));
    // The list on the screen must stay, since nothing was cleared. The line break at the end comes
    // with the journal's line.
    QCOMPARE(control<QPlainTextEdit>(form, controls::resultsText).toPlainText(),
             QStringLiteral("Иванов : вопросов - 3\n"));
}

// Two failures in two different handlers, each with a piece of text that its message must contain,
// so that the cause is not lost on the way to the dialog.
void FailuresTest::unexpectedFailureInAHandlerIsShown_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("journalIsFolder");
    QTest::addColumn<std::string>("named");
    // The scripted prompt has no reply: the dialogs throw a plain std::exception.
    QTest::newRow("prompt fails") << controls::registerButton << false << std::string("no reply");
    QTest::newRow("journal unreadable")
        << controls::resultsButton << true << std::string("Результаты.txt");
}

void FailuresTest::unexpectedFailureInAHandlerIsShown() {
    QFETCH(QString, button);
    QFETCH(bool, journalIsFolder);
    QFETCH(std::string, named);
    Setting& s = *setting_;
    // The folder is there before the window is built. As one message is expected in all, building
    // the window must not report it; only the click may.
    if (journalIsFolder) {
        QVERIFY(QDir(s.folder.file("")).mkdir("Результаты.txt"));
    }
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    typeInto(form, controls::nameField, "Смирнов");
    click(form, button);

    QCOMPARE(s.dialogs.messages.size(), std::size_t{1});
    const ShownMessage& shown = s.dialogs.messages[0];
    QCOMPARE(shown.icon, quiz::MessageIcon::Exclamation);
    QCOMPARE(shown.title, std::string("Ошибка"));
    QVERIFY2(contains(shown.prompt, named), shown.prompt.c_str());
    // A handler that fails must leave nothing half done: the pupil is not registered and the
    // results panel is not open.
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
    QVERIFY(!control(form, controls::resultsPanel).isVisibleTo(&form));
}

// Both ends of the range, the numbers just outside it, and a negative one.
void FailuresTest::answerButtonsExistOnlyFromOneToFour_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("element");  // empty: no such element
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << controls::answer1;
    QTest::newRow("4") << 4 << controls::answer4;
    QTest::newRow("5") << 5 << QString();
    QTest::newRow("-1") << -1 << QString();
}

void FailuresTest::answerButtonsExistOnlyFromOneToFour() {
    QFETCH(int, k);
    QFETCH(QString, element);
    Setting& s = *setting_;
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    try {
        // A number outside the range has to throw. If it returned a button instead, that button's
        // name would be compared with an empty one and the row would fail.
        const QString name = form.answerButton(k).objectName();
        QCOMPARE(name, element);
    } catch (const std::out_of_range& error) {
        // The exception is right only for rows without an element, so a throw for 1 or 4 fails
        // here.
        QVERIFY2(element.isEmpty(), error.what());
    }
}

QTEST_MAIN(FailuresTest)
#include "failures_test.moc"
