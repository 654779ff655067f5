// The editor's smaller ways through its window: the description of a picture question, the
// description of a typed one as a pupil reads it, moving a question by keys, a picture pasted
// into a typed question, the symbol buttons and the title, and what the preview and the check
// say of a question not yet made.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "editor/editor_window.h"
#include "editor/rich_line_edit.h"
#include "editor_fixtures.h"
#include "quiz/questions/picture_description.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;

namespace {

// Finds a widget by its object name and type. A missing one ends the whole run through qFatal, so
// callers use the result without a check, and renaming a widget in the window breaks these tests
// at once.
template <typename T>
T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        qFatal("no widget %s", name);
    }
    return found;
}

// Works for push buttons only. The symbol and index buttons are tool buttons and are looked up
// with child<QToolButton>() instead.
void click(QWidget& window, const char* name) {
    QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
}

// The focus is moved first, as it would be for a person typing, since the window has actions that
// depend on which field has it.
void typeInto(QWidget& window, const char* name, const QString& text) {
    auto* field = child<QWidget>(window, name);
    field->setFocus();
    typeText(field, text);
}

// A typed question with text, options and the right answer, through the widgets.
void addTyped(QWidget& window, const QString& text, const char* right = "answer1") {
    click(window, "addTyped");
    typeInto(window, "questionText", text);
    for (const char* option : {"option1", "option2", "option3", "option4"}) {
        typeInto(window, option, QStringLiteral("x"));
    }
    click(window, right);
}

// Gives the texts of the check's list after letting the event loop run long enough for the check.
// Call it before reading the "information" label too, since that is filled by the same check.
QStringList problemTexts(QWidget& window) {
    QTest::qWait(200);  // the check runs on a timer
    QStringList texts;
    auto* list = child<QListWidget>(window, "problemList");
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

QStringList texts(const SetDraft& set) {
    QStringList out;
    for (const QuestionDraft& q : set.questions) {
        out << q.text;
    }
    return out;
}

}  // namespace

class WindowDetailsTest : public QObject {
    Q_OBJECT
  private slots:
    void descriptionsAreWhatAPupilReads();
    void aHandMadeSetShowsItsDescriptions();
    void altUpAndDownMoveTheQuestion();
    void anImagePastedIntoATypedQuestionIsItsFigure();
    void aSymbolGoesIntoTheFocusedTitle();
    void aQuestionNotYetMadeIsToldSo();
    void theCheckNamesQuestionsNotLines();
    void aPictureNameThatLooksLikeALineIsShownWhole();
    void theListShowsTheRightAnswerAsItsButtonSays();
};

void WindowDetailsTest::descriptionsAreWhatAPupilReads() {
    QTemporaryDir dir;
    EditorWindow window;
    // No message is expected in this test. QFAIL only leaves the lambda, but it still marks the
    // test as failed.
    window.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A typed question with a word index: its description carries no markup.
    click(window, "addTyped");
    typeInto(window, "questionText", QStringLiteral("Найдите h"));
    auto* text = child<RichLineEdit>(window, "questionText");
    // The first call turns the subscript on for what is typed next and the second turns it off, so
    // "max" and later "0" are indices and the text around them is plain.
    text->toggleScript(Script::Sub);
    typeText(text, QStringLiteral("max"));
    text->toggleScript(Script::Sub);
    typeText(text, QStringLiteral(", если v"));
    text->toggleScript(Script::Sub);
    typeText(text, QStringLiteral("0"));
    text->toggleScript(Script::Sub);
    typeText(text, QStringLiteral(" = 10 м/с."));
    for (const char* option : {"option1", "option2", "option3", "option4"}) {
        typeInto(window, option, QStringLiteral("5 м"));
    }
    click(window, "answer2");
    // A picture question with its description.
    click(window, "addPicture");
    QApplication::clipboard()->setImage(testImage(600, 200));
    // The paste takes the image from the clipboard, so the clipboard has to be filled first. The
    // question shown is the picture one just added, and its picture is what gets set.
    QVERIFY(window.pasteImage());
    auto* description = child<QPlainTextEdit>(window, "pictureDescription");
    description->setFocus();
    typeText(description, QStringLiteral("Чему равна сила тока? А) 1 А, Б) 2 А"));
    click(window, "answer3");
    QCOMPARE(window.set().questions[1].description,
             QStringLiteral("Чему равна сила тока? А) 1 А, Б) 2 А"));
    QVERIFY(window.saveTo(dir.path()));
    QVERIFY(window.previewWarnings().isEmpty());

    // The index that is a word is set off by a space, "h max", while the single digit becomes the
    // Unicode sign in v₀. Only the first line is compared, as the file goes on after the
    // question's text.
    QCOMPARE(QString::fromUtf8(readAll(dir.filePath("q01.txt"))).section(u'\n', 0, 0),
             QStringLiteral("Найдите h max, если v₀ = 10 м/с."));
    QCOMPARE(QString::fromUtf8(readAll(dir.filePath("q02.txt"))),
             QStringLiteral("Чему равна сила тока? А) 1 А, Б) 2 А\n"));

    // A second window reads the folder afresh, so the text it shows can only have come from the
    // saved files and not from the first window's memory.
    EditorWindow reopened;
    QVERIFY(reopened.openFolder(dir.path()));
    reopened.selectQuestion(1);
    QCOMPARE(child<QPlainTextEdit>(reopened, "pictureDescription")->toPlainText(),
             QStringLiteral("Чему равна сила тока? А) 1 А, Б) 2 А"));
    // One step of undo for the typing, and the field follows.
    window.undoStack().undo();  // the right answer
    window.undoStack().undo();  // the description
    QCOMPARE(description->toPlainText(), QString());
    // The trainer hands a screen reader 8 KB of a description at most.
    description->setPlainText(QString(4100, u'ж'));  // two bytes a letter
    QCOMPARE(window.previewWarnings().size(), 1);
    QVERIFY(window.previewWarnings()[0].contains(QStringLiteral("8192 байт")));
}

// A set made by hand: the descriptions beside its pictures show in the field; one too long to
// show whole is left in its file.
void WindowDetailsTest::aHandMadeSetShowsItsDescriptions() {
    // The folder is written by the test itself and opened without showing the window, as neither
    // reading the fields nor saving needs it on the screen.
    QTemporaryDir dir;
    writeAll(dir.filePath("Коды.txt"), "\"Оптика\"\r\nq1.png,2\r\nq2.png,3\r\n");
    writeAll(dir.filePath("q1.png"), encoded(testImage(300, 100), "PNG"));
    writeAll(dir.filePath("q2.png"), encoded(testImage(300, 100), "PNG"));
    // The text is expected in the field without its line ending, so opening has to recognise the
    // encoding and trim the end.
    writeAll(dir.filePath("q1.txt"), "\xCB\xF3\xF7 \xF1\xE2\xE5\xF2\xE0\r\n");  // Windows-1251
    // Longer than the limit by 100 bytes, built from the constant so that it stays too long if the
    // limit changes.
    const QByteArray longOne(quiz::kMaxDescriptionBytes + 100, 'x');
    writeAll(dir.filePath("q2.txt"), longOne);
    EditorWindow window;
    QVERIFY(window.openFolder(dir.path()));
    QCOMPARE(window.set().questions[0].description, QStringLiteral("Луч света"));
    QCOMPARE(child<QPlainTextEdit>(window, "pictureDescription")->toPlainText(),
             QStringLiteral("Луч света"));
    // The long description is absent from the set, and saving must not take that for an empty one:
    // the file has to come through the save byte for byte, or the text made by hand would be lost.
    QCOMPARE(window.set().questions[1].description, QString());
    QVERIFY(window.saveTo(dir.path()));
    QCOMPARE(readAll(dir.filePath("q2.txt")), longOne);
    // Read as UTF-8 this time: the save has converted the file. It is trimmed because the line
    // ending is not what is tested here.
    QCOMPARE(QString::fromUtf8(readAll(dir.filePath("q1.txt"))).trimmed(),
             QStringLiteral("Луч света"));
}

void WindowDetailsTest::altUpAndDownMoveTheQuestion() {
    EditorWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char* t : {"первый", "второй", "третий"}) {
        addTyped(window, QString::fromUtf8(t));
    }
    // Each added question becomes the shown one, so after three the index is 2 and the moves start
    // from the bottom.
    QCOMPARE(window.current(), 2);
    child<QWidget>(window, "questionText")->setFocus();  // the keys work while typing, too
    // The key is sent to the window while the text field has the focus. The question shown moves
    // from 2 to 1 and stays the one shown.
    QTest::keyClick(&window, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(texts(window.set()), QStringList({"первый", "третий", "второй"}));
    QCOMPARE(window.current(), 1);
    QTest::keyClick(&window, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_Up, Qt::AltModifier);  // at the top: nothing
    QCOMPARE(texts(window.set()), QStringList({"третий", "первый", "второй"}));
    QCOMPARE(window.current(), 0);
    // The list's row has to follow the move, or the next key would seem to act on another question
    // than the one marked.
    QCOMPARE(child<QListWidget>(window, "questionList")->currentRow(), 0);
    window.selectQuestion(2);
    QTest::keyClick(&window, Qt::Key_Down, Qt::AltModifier);  // at the bottom: nothing
    QCOMPARE(texts(window.set()), QStringList({"третий", "первый", "второй"}));
    window.selectQuestion(0);
    QTest::keyClick(&window, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(texts(window.set()), QStringList({"первый", "третий", "второй"}));
    // Five keys were pressed but only three changed the order. Three undos bring back the first
    // order only if the keys at the top and the bottom, and selecting a question, left no step on
    // the stack.
    window.undoStack().undo();
    window.undoStack().undo();
    window.undoStack().undo();
    QCOMPARE(texts(window.set()), QStringList({"первый", "второй", "третий"}));
}

void WindowDetailsTest::anImagePastedIntoATypedQuestionIsItsFigure() {
    EditorWindow window;
    QStringList messages;
    // Messages are collected instead of failing at once, so that the check after the paste can
    // print what the window said.
    window.setMessageSink([&](const QString& m) { messages << m; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    addTyped(window, QStringLiteral("Схема цепи"));
    // The three images of this test have different sizes, 240×180, 120×90 and 60×40, so the size
    // of the figure tells which of them was taken.
    QApplication::clipboard()->setImage(testImage(240, 180));
    auto* text = child<QWidget>(window, "questionText");
    text->setFocus();
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    // Still one question: the image went into the typed question and did not start a new picture
    // question.
    QCOMPARE(window.set().questions.size(), 1);
    const QuestionDraft& q = window.set().questions[0];
    QCOMPARE(q.text, QStringLiteral("Схема цепи"));
    QCOMPARE(q.figureFile, QStringLiteral("исходники/q01-рисунок.png"));
    QCOMPARE(decodeImage(q.figureBytes, q.figureFile).size(), QSize(240, 180));
    // Outside the text fields, too.
    child<QWidget>(window, "questionList")->setFocus();
    QApplication::clipboard()->setImage(testImage(120, 90));
    // The focus is in the list now, so the window itself has to handle the keys. The second image
    // replaces the first figure, again without adding a question.
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window.set().questions.size(), 1);
    QCOMPARE(decodeImage(window.set().questions[0].figureBytes, q.figureFile).size(),
             QSize(120, 90));
    // A picture dragged onto the text from another program: that picture, not the clipboard's.
    QMimeData dragged;
    dragged.setImageData(testImage(60, 40));
    // A scrolling text widget receives drag events through its viewport, so they are sent there
    // and the position is in the viewport's coordinates.
    auto* viewport = child<RichLineEdit>(window, "questionText")->viewport();
    const QPoint at = viewport->rect().center();
    // A drop comes after an enter and a move, and the widget may accept or refuse at each stage,
    // so all three are sent in the order a real drag has.
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent dropped(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
    // The clipboard still holds the 120×90 image, so 60×40 can only come from the dragged data.
    QCOMPARE(decodeImage(window.set().questions[0].figureBytes, q.figureFile).size(),
             QSize(60, 40));
    // Neither the pastes nor the drop may leave anything in the text itself.
    QCOMPARE(window.set().questions[0].text, QStringLiteral("Схема цепи"));
}

void WindowDetailsTest::aSymbolGoesIntoTheFocusedTitle() {
    EditorWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    addTyped(window, QStringLiteral("Длина волны"));
    auto* title = child<QLineEdit>(window, "titleField");
    title->setFocus();
    // Puts the cursor after the last letter with nothing selected, so the symbol is added to the
    // title instead of replacing it.
    title->end(false);
    QToolButton* lambda = nullptr;
    QToolButton* subscript = child<QToolButton>(window, "subscript");
    // The symbol button is found by its label. Without a match the pointer stays null, and the
    // check after the loop stops the test before it is clicked.
    for (QToolButton* b : window.findChildren<QToolButton*>()) {
        lambda = b->text() == QStringLiteral("λ") ? b : lambda;
    }
    QVERIFY(lambda);
    QTest::mouseClick(lambda, Qt::LeftButton);
    QTest::mouseClick(subscript, Qt::LeftButton);  // no indices in a title
    // The title of a new set is "Новый тест", and just the λ is added to it. The subscript button
    // changed nothing.
    QCOMPARE(window.set().title, QStringLiteral("Новый тестλ"));
    QCOMPARE(window.set().questions[0].text, QStringLiteral("Длина волны"));
    // Clicking the buttons must not take the focus away, because the focus is what decides where
    // the next symbol goes.
    QCOMPARE(window.focusWidget(), title);
    // In a question's field it goes there.
    child<QWidget>(window, "questionText")->setFocus();
    QTest::mouseClick(lambda, Qt::LeftButton);
    QCOMPARE(window.set().questions[0].text, QStringLiteral("Длина волныλ"));
    QCOMPARE(window.set().title, QStringLiteral("Новый тестλ"));
}

void WindowDetailsTest::aQuestionNotYetMadeIsToldSo() {
    EditorWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A new window has a set with no questions, and the check says so before anything is clicked.
    QVERIFY2(problemTexts(window).join('\n').contains(QStringLiteral("ещё нет вопросов")),
             qPrintable(problemTexts(window).join('\n')));
    click(window, "addPicture");
    // The whole list is compared, so the missing picture is the only thing the preview may
    // complain of, even though no answer has been chosen either.
    QCOMPARE(window.previewWarnings(),
             QStringList{QStringLiteral("Картинки нет: вставьте снимок экрана (Ctrl+V) или "
                                        "откройте файл.")});
    // The texts must now speak of question 1, counted from one. An empty pair of quotes would mean
    // that the missing picture's name was put into a message.
    const QString problems = problemTexts(window).join('\n');
    QVERIFY2(!problems.contains(QStringLiteral("ещё нет вопросов")) &&
                 !problems.contains(QStringLiteral("«»")) &&
                 problems.contains(QStringLiteral("Вопрос 1: нет картинки")),
             qPrintable(problems));
}

void WindowDetailsTest::theCheckNamesQuestionsNotLines() {
    QTemporaryDir dir;
    // The third entry repeats q1.png with 4 where the first has 2, which makes the conflict. The
    // first two both have 2, the answer Б, which makes the run of equal answers reported in the
    // other text.
    writeAll(dir.filePath("Коды.txt"), "\"Оптика\"\r\nq1.png,2\r\nq2.png,2\r\nq1.png,4\r\n");
    writeAll(dir.filePath("q1.png"), encoded(testImage(300, 100), "PNG"));
    writeAll(dir.filePath("q2.png"), encoded(testImage(300, 100), "PNG"));
    EditorWindow window;
    QVERIFY(window.openFolder(dir.path()));
    const QString problems = problemTexts(window).join('\n');
    QVERIFY2(problems.contains(QStringLiteral("Вопрос 3: картинка «q1.png» уже была у вопроса 1, "
                                              "и там у неё другой верный ответ.")),
             qPrintable(problems));
    // The run of answers is information and not a problem, so it is read from its own label,
    // filled by the time problemTexts() has returned.
    const QString information = child<QLabel>(window, "information")->text();
    QVERIFY2(information.contains(QStringLiteral("ответ Б у 2 вопросов подряд (вопросы 1–2).")),
             qPrintable(information));
    // The stem covers the forms of the word for a line. Someone using the window sees questions,
    // so neither text may point to lines of the file.
    QVERIFY(!(problems + information).contains(QStringLiteral("строк")));
}

// Lines are left out of the check's texts by what they are, not by how they read: a name that
// reads like one stays whole.
void WindowDetailsTest::aPictureNameThatLooksLikeALineIsShownWhole() {
    QTemporaryDir dir;
    // The repeated picture has the same answer 2 both times, so the message ends after the
    // question's number and says nothing of a different answer. Its name holds "(строка 2)", which
    // cutting text by pattern would remove.
    writeAll(dir.filePath("Коды.txt"),
             "\"Оптика\"\r\nрис (строка 2).png,2\r\nq2.png,3\r\nрис (строка 2).png,2\r\n");
    writeAll(dir.filePath("рис (строка 2).png"), encoded(testImage(300, 100), "PNG"));
    writeAll(dir.filePath("q2.png"), encoded(testImage(300, 100), "PNG"));
    EditorWindow window;
    QVERIFY(window.openFolder(dir.path()));
    const QString problems = problemTexts(window).join('\n');
    QVERIFY2(problems.contains(
                 QStringLiteral("Вопрос 3: картинка «рис (строка 2).png» уже была у вопроса 1.")),
             qPrintable(problems));
}

void WindowDetailsTest::theListShowsTheRightAnswerAsItsButtonSays() {
    EditorWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    addTyped(window, QStringLiteral("Вопрос"), "answer2");
    auto* list = child<QListWidget>(window, "questionList");
    // The list puts the letter of the right answer in brackets at the end. The second button is Б
    // under the labels a new set starts with.
    QVERIFY2(list->item(0)->text().endsWith(QStringLiteral("[Б]")),
             qPrintable(list->item(0)->text()));
    QVERIFY(child<QPushButton>(window, "answer2")->isChecked());
    auto* labels = child<QComboBox>(window, "labelStyle");
    labels->setFocus();
    // Changes the labels through the keyboard, one entry down, so the window's own handling of the
    // choice runs.
    QTest::keyClick(labels, Qt::Key_Down);  // "1 2 3 4"
    QCOMPARE(window.set().labels, LabelStyle::Digits);
    // The answer itself is unchanged, only its label: the list and the button both have to go from
    // Б to 2, or they would disagree about the same answer.
    QVERIFY2(list->item(0)->text().endsWith(QStringLiteral("[2]")),
             qPrintable(list->item(0)->text()));
    QCOMPARE(child<QPushButton>(window, "answer2")->text(), QStringLiteral("2"));
}

// Creates the QApplication that widgets, focus and the clipboard need. The clipboard is shared by
// the tests of this class, so each one that pastes fills it first.
QTEST_MAIN(WindowDetailsTest)
#include "window_details_test.moc"
