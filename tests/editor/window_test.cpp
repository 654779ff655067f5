// The editor's window driven through its widgets: a set made from nothing, undo and redo,
// the live problem list, and pastes that are not images.
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "checker/qt_image_probe.h"
#include "editor/crop_view.h"
#include "editor/editor_window.h"
#include "editor/rich_line_edit.h"
#include "editor_fixtures.h"
#include "qt_bridge/qt_path.h"
#include "quiz/questions/set_check.h"
#include "quiz/session/dialogs.h"
#include "quiz/session/quiz.h"
#include "window/russian_qt_texts.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;

namespace {

// The trainer's Quiz needs a Dialogs to be constructed. This one shows nothing and answers every
// question with an empty string, so the test never waits for a person.
class NoDialogs : public quiz::Dialogs {
  public:
    void showMessage(const std::string&, quiz::MessageIcon, const std::string&) override {}
    std::string askText(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
};

template <typename T>
T* child(QWidget& window, const char* name) {
    // Looks through all descendants, by object name and by type: a widget with the right name but
    // another class counts as not found. qFatal ends the program there, so callers use the result
    // without a null check.
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        qFatal("no widget %s", name);
    }
    return found;
}

void click(QWidget& window, const char* name) {
    QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
}

void typeInto(QWidget& window, const char* name, const QString& text) {
    auto* field = child<QWidget>(window, name);
    // Selects nothing beforehand, so text already in the field is not marked for replacement.
    // Where the old text has to go, as with the title, the tests call selectAll and typeText
    // themselves.
    field->setFocus();
    typeText(field, text);
}

QStringList problemTexts(EditorWindow& window) {
    window.findChild<QListWidget*>(QStringLiteral("problemList"));  // filled by the timer
    // The check runs on a timer after a change, and qWait keeps the event loop going so that it
    // can fire. Read without the wait, the list could still show the state before the last edit.
    QTest::qWait(200);
    QStringList texts;
    auto* list = child<QListWidget>(window, "problemList");
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

}  // namespace

// Each test drives its own window and finds the widgets by object name, so renaming a widget in
// the editor breaks the tests here. The clipboard belongs to the whole application and outlives a
// test; each test that pastes therefore sets or clears it first.
class WindowTest : public QObject {
    Q_OBJECT
  private slots:
    void makesASetFromNothingThatTheTrainerReads();
    void undoAndRedoWalkEveryStep();
    void problemListShowsTheCheckAndOpensTheQuestion();
    void reorderingByDragMovesTheQuestion();
    void closingWithUnsavedChangesAsksFirst();
    void qtsOwnButtonsSpeakRussian();
    void ctrlVInATextFieldPastesText();
    void aPasteThatIsNotAnImageSaysSo_data();
    void aPasteThatIsNotAnImageSaysSo();
};

// The whole way of a set: made through the widgets, compared in memory, saved to a folder, then
// read back by the trainer's own check and Quiz. The last part matters most, since it shows that
// the editor and the trainer agree on the files.
void WindowTest::makesASetFromNothingThatTheTrainerReads() {
    QTemporaryDir dir;
    const QString figure = dir.filePath("схема.png");
    writeAll(figure, encoded(testImage(220, 160), "PNG"));
    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* title = child<QLineEdit>(window, "titleField");
    // A new set may already have a title; selecting it makes the typed one replace it.
    title->selectAll();
    typeText(title, QStringLiteral("Кинематика"));

    // A typed question with a figure.
    click(window, "addTyped");
    typeInto(window, "questionText", QStringLiteral("Тело брошено со скоростью v"));
    // Toggled on before the 0 and off after it, so only that character is a subscript. In the
    // stored text the three pieces become «v_0 = 20 м/с»; without the second toggle the rest of
    // the line would be lowered too.
    child<RichLineEdit>(window, "questionText")->toggleScript(Script::Sub);
    typeText(child<QWidget>(window, "questionText"), QStringLiteral("0"));
    child<RichLineEdit>(window, "questionText")->toggleScript(Script::Sub);
    typeText(child<QWidget>(window, "questionText"), QStringLiteral(" = 20 м/с. Время?"));
    const char* options[] = {"option1", "option2", "option3", "option4"};
    const QString answers[] = {"1 с", "2 с", "4 с", "8 с"};
    for (int k = 0; k < 4; ++k) {
        typeInto(window, options[k], answers[k]);
    }
    QVERIFY(window.setFigureFromFile(figure));
    click(window, "answer3");

    // A screenshot pasted and cropped with the mouse; large enough to be scaled down.
    click(window, "addPicture");
    QApplication::clipboard()->setImage(testImage(1800, 900));
    // Focus leaves the text fields first: a field with focus takes Ctrl+V for itself and pastes
    // text, as ctrlVInATextFieldPastesText shows.
    child<CropView>(window, "cropView")->setFocus();
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    auto* crop = child<CropView>(window, "cropView");
    // widgetPoint turns a point of the picture into a point of the view, which shows the picture
    // at its own scale. The mouse then drags from (100, 100) to (1500, 700) in picture pixels,
    // whatever the size of the window.
    const QPoint from = crop->widgetPoint(QPoint(100, 100));
    const QPoint to = crop->widgetPoint(QPoint(1500, 700));
    QTest::mousePress(crop, Qt::LeftButton, {}, from);
    QTest::mouseMove(crop, to);
    QTest::mouseRelease(crop, Qt::LeftButton, {}, to);
    click(window, "answer1");
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));

    const SetDraft& set = window.set();
    QCOMPARE(set.title, QStringLiteral("Кинематика"));
    QCOMPARE(set.questions.size(), 2);
    QCOMPARE(set.questions[0].text,
             QStringLiteral("Тело брошено со скоростью v_0 = 20 м/с. Время?"));
    QCOMPARE(set.questions[0].options[3], QStringLiteral("8 с"));
    QCOMPARE(set.questions[0].right, 3);
    QVERIFY(!set.questions[0].figureBytes.isEmpty());
    const QRect kept = set.questions[1].crop;
    // A few pixels of slack: the corners are rounded to whole widget pixels and back to picture
    // pixels, and QRect::right() is left + width − 1, one less than the far edge.
    QVERIFY2(std::abs(kept.left() - 100) <= 4 && std::abs(kept.right() - 1500) <= 4 &&
                 std::abs(kept.top() - 100) <= 4 && std::abs(kept.bottom() - 700) <= 4,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(kept.x())
                            .arg(kept.y())
                            .arg(kept.width())
                            .arg(kept.height())));

    QVERIFY(window.saveTo(dir.path()));
    // Saving marks the current undo position as clean, and this is checked before the trainer's
    // side reads the folder.
    QVERIFY(window.undoStack().isClean());
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));

    testolet::check::QtImageProbe probe;
    const quiz::SetCheck check = quiz::checkQuestionSet(testolet::fsPath(dir.path()), probe);
    QVERIFY(check.usable());
    QCOMPARE(check.questionCount, 2);
    NoDialogs dialogs;
    quiz::Quiz quiz(dialogs, testolet::fsPath(dir.path()));
    // Loading returns the title and has to come first: the calls below ask about the loaded
    // questions.
    QCOMPARE(QString::fromStdString(quiz.loadQuestionFile()), QStringLiteral("Кинематика"));
    QCOMPARE(quiz.questionTotal(), 2);
    // The trainer counts questions from 1, the draft from 0: rightAnswer(1) is questions[0].right,
    // and pictureFile(2) belongs to questions[1].
    QCOMPARE(quiz.rightAnswer(1), 3);
    const QImage second(dir.filePath(QString::fromStdString(quiz.pictureFile(2))));
    QVERIFY(second.width() <= 649 && second.height() <= 257);
    // Only one side can reach its limit, hence the "or". The crop is about 1400 × 600; to fit 649
    // × 257 the height decides, 257 / 600 ≈ 0.43, which gives about 600 × 257. The width stays
    // under 640, and the height passes.
    QVERIFY(second.width() >= 640 || second.height() >= 250);  // scaled to fit, not below
}

void WindowTest::undoAndRedoWalkEveryStep() {
    EditorWindow window;
    // No step here should give the user a message, so any message fails the test with its own
    // text.
    window.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    window.show();
    // states[i] is the whole set after i steps, and states[0] is the untouched one. The undo and
    // redo loops below compare against these copies.
    QList<SetDraft> states{window.set()};
    const auto step = [&](const std::function<void()>& act) {
        act();
        states << window.set();
    };
    step([&] { click(window, "addTyped"); });
    step([&] { typeInto(window, "questionText", QStringLiteral("Сила")); });  // one step
    step([&] { typeInto(window, "option2", QStringLiteral("5 Н")); });
    step([&] { click(window, "answer2"); });
    step([&] { click(window, "duplicate"); });
    step([&] { click(window, "answer4"); });
    step([&] {
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. The signal is therefore emitted by hand, as if the entry had been picked.
        child<QComboBox>(window, "labelStyle")->setCurrentIndex(1);
        emit child<QComboBox>(window, "labelStyle")->activated(1);
    });
    step([&] { click(window, "remove"); });
    step([&] {
        auto* title = child<QLineEdit>(window, "titleField");
        title->selectAll();
        typeText(title, QStringLiteral("Динамика"));
    });
    // Nine acts, nine steps on the stack: a word typed into a field has to merge into one step,
    // not one for each letter. An act that pushed two steps or none would also shift the
    // comparisons below.
    QCOMPARE(window.undoStack().count(), states.size() - 1);
    // Starts at size − 2 because the last state is the current one: with ten states the first undo
    // must give states[8], and the ninth states[0].
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        window.undoStack().undo();
        QCOMPARE(window.set(), states[i]);
    }
    // The widgets must follow the stack as well, not only the draft behind them.
    QCOMPARE(child<QLineEdit>(window, "titleField")->text(), states[0].title);
    for (qsizetype i = 1; i < states.size(); ++i) {
        window.undoStack().redo();
        QCOMPARE(window.set(), states[i]);
    }
    QCOMPARE(child<RichLineEdit>(window, "questionText")->markup(), QStringLiteral("Сила"));
}

void WindowTest::problemListShowsTheCheckAndOpensTheQuestion() {
    EditorWindow window;
    window.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    window.show();
    for (int i = 0; i < 4; ++i) {
        click(window, "addTyped");
        typeInto(window, "questionText", QStringLiteral("Вопрос %1").arg(i + 1));
        for (const char* option : {"option1", "option2", "option3", "option4"}) {
            typeInto(window, option, QStringLiteral("x"));
        }
        // The second question, index 1, is left without an answer, so the list has one known
        // problem to show. All the others get Б.
        if (i != 1) {
            click(window, "answer2");
        }
    }
    QStringList problems = problemTexts(window);
    QVERIFY2(problems.join('\n').contains(QStringLiteral("Вопрос 2: не выбран верный ответ")),
             qPrintable(problems.join('\n')));
    // Indexes start at 0 and the shown numbers at 1, so this opens «Вопрос 2».
    window.selectQuestion(1);
    click(window, "answer2");
    problems = problemTexts(window);
    QCOMPARE(problems, QStringList{QStringLiteral("Ошибок не найдено: тренажёр прочтёт набор.")});
    // With the last answer chosen all four are Б. That is no error, so it appears in the
    // information label and not in the problem list: a count of 4 for Б, and a run over questions
    // 1–4.
    const QString information = child<QLabel>(window, "information")->text();
    // In the labels and question numbers the editor shows, not the file's digits and lines.
    QVERIFY2(information.contains(QStringLiteral("Верные ответы: А — 0, Б — 4, В — 0, Г — 0.")),
             qPrintable(information));
    QVERIFY2(information.contains(QStringLiteral("ответ Б у 4 вопросов подряд (вопросы 1–4).")),
             qPrintable(information));
    QVERIFY2(!information.contains(QStringLiteral("строк")), qPrintable(information));

    // A question that cannot be made shows in the list; a double click opens it.
    window.selectQuestion(3);
    click(window, "addPicture");
    // An answer is chosen so that the missing picture is what remains wrong with question 5.
    click(window, "answer1");
    // Moves away from the new question; otherwise the double click below would have nothing to
    // change and the last check would prove nothing.
    window.selectQuestion(0);
    problems = problemTexts(window);
    auto* list = child<QListWidget>(window, "problemList");
    int row = -1;
    for (int i = 0; i < list->count(); ++i) {
        row = list->item(i)->text().contains(QStringLiteral("Вопрос 5: нет картинки")) ? i : row;
    }
    QVERIFY2(row >= 0, qPrintable(problems.join('\n')));
    // visualItemRect is in the coordinates of the viewport, the inner widget that receives the
    // mouse, so the clicks are sent there and not to the list itself.
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    QCOMPARE(window.current(), 4);
}

void WindowTest::reorderingByDragMovesTheQuestion() {
    EditorWindow window;
    window.show();
    for (const QString& text :
         {QStringLiteral("первый"), QStringLiteral("второй"), QStringLiteral("третий")}) {
        click(window, "addTyped");
        typeInto(window, "questionText", text);
    }
    auto* list = child<QListWidget>(window, "questionList");
    // What a drop does to the list's model: the first row moved below the last.
    QVERIFY(list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
    // The target row of a model move is counted before the row is taken out, so 3 means after the
    // last of three rows. The order becomes второй, третий, первый, and the draft must follow the
    // list.
    QCOMPARE(window.set().questions[2].text, QStringLiteral("первый"));
    QCOMPARE(window.set().questions[0].text, QStringLiteral("второй"));
    QCOMPARE(window.current(), 2);  // the moved question stays open
    // The move is a single step: undo puts back the draft, the rows of the list and the open
    // question together.
    window.undoStack().undo();
    QCOMPARE(window.set().questions[0].text, QStringLiteral("первый"));
    QVERIFY(list->item(0)->text().contains(QStringLiteral("первый")));
    QCOMPARE(window.current(), 0);
}

// Answers the next modal question box with the button of the given role.
void answerNextBox(QMessageBox::StandardButton button) {
    // Has to be called before close(): the box runs its own event loop inside that call, and the
    // timer fires there, while the test itself is waiting. The button is captured by value because
    // this function has returned by then.
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(box->text().contains(QStringLiteral("несохранённые изменения")));
        box->button(button)->click();
    });
}

void WindowTest::closingWithUnsavedChangesAsksFirst() {
    EditorWindow window;
    window.show();
    QVERIFY(window.close());  // nothing changed: no question
    // A closed window is only hidden, so the same one can be shown again and go on with its set.
    window.show();
    click(window, "addTyped");
    answerNextBox(QMessageBox::Cancel);
    // Cancel stops the closing: close() returns false, and both the window and its question stay.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(window.set().questions.size(), 1);
    answerNextBox(QMessageBox::Discard);
    QVERIFY(window.close());
}

// As the program starts it: Qt's own texts in Russian, as in the trainer.
void WindowTest::qtsOwnButtonsSpeakRussian() {
    // Installed before the window exists, so everything the window creates later finds the Russian
    // texts.
    QVERIFY(testolet::installRussianQtTexts());
    EditorWindow window;
    window.show();
    click(window, "addTyped");
    QStringList buttons;
    // The texts are read inside the timer because the box is there only while close() waits for an
    // answer. Capturing the list by reference works for the same reason: the timer runs before
    // this function ends.
    QTimer::singleShot(0, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons()) {
            // Drops the & that marks a button's keyboard shortcut, so that only the word is
            // compared.
            buttons << b->text().remove(u'&');
        }
        box->button(QMessageBox::Discard)->click();
    });
    QVERIFY(window.close());
    // The order of the buttons in a box depends on the platform's style, so both sides are
    // compared in alphabetical order.
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("Отклонить"), QStringLiteral("Отмена"),
                                   QStringLiteral("Сохранить")}));
}

void WindowTest::ctrlVInATextFieldPastesText() {
    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    click(window, "addTyped");
    QApplication::clipboard()->setText(QStringLiteral("m_1 = 2 кг"));
    child<QWidget>(window, "option1")->setFocus();
    // The key goes to the field itself and not to the window, as when a person is typing in it.
    QTest::keyClick(child<QWidget>(window, "option1"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window.set().questions.size(), 1);  // no new question from the clipboard
    // An underscore in plain text is only a character, but in the markup it starts a subscript, as
    // in v_0. The paste therefore stores it with a backslash before it, and m_1 stays as it was
    // copied.
    QCOMPARE(window.set().questions[0].options[0], QStringLiteral("m\\_1 = 2 кг"));
    QVERIFY(messages.isEmpty());
}

void WindowTest::aPasteThatIsNotAnImageSaysSo_data() {
    QTest::addColumn<QString>("kind");
    // A part of the message, not the whole of it: the test looks for it with contains.
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << "text"
                          << "В буфере обмена нет картинки — там текст";
    QTest::newRow("nothing") << "empty"
                             << "В буфере обмена нет картинки";
    QTest::newRow("10000 × 10000") << "huge"
                                   << "10000 × 10000";
}

void WindowTest::aPasteThatIsNotAnImageSaysSo() {
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    window.show();
    click(window, "addPicture");
    // Taken after the picture question is added, so the final comparison covers the paste alone.
    const SetDraft before = window.set();
    if (kind == u"text") {
        QApplication::clipboard()->setText(QStringLiteral("F = ma"));
    } else if (kind == u"empty") {
        QApplication::clipboard()->clear();
    } else {
        // One bit for each pixel keeps the test light: about 12.5 MB for 10000 × 10000, where 32
        // bits would take 400 MB. It is the dimensions that must be refused, and the message names
        // them.
        QImage huge(10000, 10000, QImage::Format_Mono);
        huge.fill(0);
        QApplication::clipboard()->setImage(huge);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The list of questions has no text to paste into, so Ctrl+V reaches the window's own paste.
    // In a text field it would be handled there.
    child<QWidget>(window, "questionList")->setFocus();
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(expected), qPrintable(messages[0]));
    QCOMPARE(window.set(), before);  // nothing changed, nothing lost
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
