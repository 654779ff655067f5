// Imports through the editor's window: many pictures dropped on it, a GIFT file written from
// one set and read into another, a table with refused rows; each import one undo step.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "editor/editor_window.h"
#include "editor/image_file.h"
#include "editor/set_folder.h"
#include "editor_fixtures.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;

namespace {

// Drops files on the window as a file manager does.
bool drop(QWidget& window, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) {
        urls << QUrl::fromLocalFile(p);
    }
    data.setUrls(urls);
    const QPoint at = window.rect().center();
    // The enter event goes first because Qt offers a drop only to a widget that has accepted the
    // drag. Events sent by hand skip that rule, so the helper keeps it itself: a refused enter
    // returns false and no drop is sent. sendEvent returns after the handlers have run, so the
    // accepted flag can be read at once.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
    return dropped.isAccepted();
}

}  // namespace

// Each slot makes its own windows and temporary folder, so the tests share no state and may run in
// any order. Messages go to a list through the sink, where a test can count them.
class WindowImportTest : public QObject {
    Q_OBJECT
  private slots:
    void manyPicturesDroppedBecomeQuestionsInNameOrder();
    void aSetGoesToGiftAndIntoAnotherSet();
    void aTableAddsItsRowsAndNamesTheRefusedOnes();
    void aDroppedGiftOrTableIsImported();
};

void WindowImportTest::manyPicturesDroppedBecomeQuestionsInNameOrder() {
    QTemporaryDir dir;
    // The numbers are chosen so that a plain text sort fails: it would give 10, 11, 9, while the
    // test expects 9, 10, 11. They are also dropped out of order, and the text file has no entry
    // in sizes.
    const QStringList names = {"снимок 10.png", "снимок 9.jpg", "снимок 11.bmp", "readme.txt"};
    const QList<QSize> sizes = {{800, 300}, {700, 500}, {300, 200}};
    for (int i = 0; i < 3; ++i) {
        const char* format = i == 1 ? "JPEG" : i == 2 ? "BMP" : "PNG";
        writeAll(dir.filePath(names[i]),
                 encoded(testImage(sizes[i].width(), sizes[i].height()), format));
    }
    writeAll(dir.filePath(names[3]), "текст");
    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList paths;
    for (const QString& n : names) {
        paths << dir.filePath(n);
    }
    QVERIFY(drop(window, paths));

    const SetDraft& set = window.set();
    QCOMPARE(set.questions.size(), 3);
    const QStringList pictures = {"q01.png", "q02.png", "q03.png"};
    // The three sizes differ, so a size tells which file became which question: 700 × 500 is
    // number 9 and must come first, then 800 × 300, then 300 × 200.
    const QList<QSize> inOrder = {sizes[1], sizes[0], sizes[2]};  // 9, 10, 11
    for (int i = 0; i < 3; ++i) {
        const QuestionDraft& q = set.questions[i];
        QCOMPARE(q.kind, QuestionKind::Picture);
        QCOMPARE(q.picture, pictures[i]);
        QCOMPARE(decodeImage(q.imageBytes, q.imageFile).size(), inOrder[i]);
    }
    QCOMPARE(window.current(), 0);
    // One message for the whole drop, with both the count of added questions and the name of the
    // file left out.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains("добавлено вопросов: 3") && messages[0].contains("«readme.txt»"),
             qPrintable(messages[0]));

    // Question i gets answer i + 1. These three clicks are also three undo steps, which the undo
    // loop below has to count.
    for (int i = 0; i < 3; ++i) {
        window.selectQuestion(i);
        QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("answer%1").arg(i + 1)),
                          Qt::LeftButton);
    }
    // Saved, each picture is drawn for the trainer and its original kept among the sources.
    QTemporaryDir saved;
    QVERIFY(window.saveTo(saved.path()));
    // Numbers follow the order of the questions, not of the drop. The drawn pictures are all PNG,
    // while each source keeps the format it came in: q01 was «снимок 9.jpg», so its source is
    // q01.jpg.
    for (const char* file : {"q01.png", "q02.png", "q03.png", "исходники/q01.jpg",
                             "исходники/q02.png", "исходники/q03.bmp"}) {
        QVERIFY2(QFileInfo::exists(QDir(saved.path()).filePath(QString::fromUtf8(file))), file);
    }
    // Equal byte for byte: the source is a copy of the dropped file. A JPEG decoded and encoded
    // again would not match.
    QCOMPARE(readAll(QDir(saved.path()).filePath("исходники/q01.jpg")),
             readAll(dir.filePath(names[1])));
    // One step of undo takes all of them back.
    for (int i = 0; i < 4; ++i) {
        // Four calls: three take back the answers chosen above, the fourth takes back the import
        // with its three questions. The single redo below must then bring all three back.
        window.undoStack().undo();
    }
    QCOMPARE(window.set().questions.size(), 0);
    window.undoStack().redo();
    QCOMPARE(window.set().questions.size(), 3);
}

void WindowImportTest::aSetGoesToGiftAndIntoAnotherSet() {
    QTemporaryDir dir;
    EditorWindow from;
    QStringList messages;
    from.setMessageSink([&](const QString& m) { messages << m; });
    QVERIFY(from.openFolder(QStringLiteral(TESTOLET_DEMO_DIR)));
    const QString gift = dir.filePath("физика.gift");
    QVERIFY(from.exportGift(gift));
    QCOMPARE(messages.size(), 1);  // the demo's figures do not go to GIFT, and it says so
    QVERIFY2(messages[0].contains("выгружен без рисунка"), qPrintable(messages[0]));

    EditorWindow to;
    // Both windows write to the same list, so the count stays at 1 as long as the second window
    // says nothing.
    to.setMessageSink([&](const QString& m) { messages << m; });
    QVERIFY(to.importGift(gift));
    QCOMPARE(messages.size(), 1);  // nothing refused
    QCOMPARE(to.set().questions.size(), from.set().questions.size());
    for (int i = 0; i < from.set().questions.size(); ++i) {
        const QuestionDraft& a = from.set().questions[i];
        const QuestionDraft& b = to.set().questions[i];
        QCOMPARE(b.text, a.text);
        QCOMPARE(b.options, a.options);
        QCOMPARE(b.right, a.right);
        QCOMPARE(b.picture, a.picture);
    }
    // A file with a question the trainer cannot ask: the rest are taken, that one is named.
    writeAll(gift, "Первый {=1 ~2 ~3 ~4}\n\nВторой {=да =нет}\n\nТретий {~1 =2 ~3 ~4}\n");
    QVERIFY(to.importGift(gift));
    QCOMPARE(to.set().questions.size(), from.set().questions.size() + 2);
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[1].contains("добавлено вопросов: 2") && messages[1].contains("строка 3:"),
             qPrintable(messages[1]));
}

void WindowImportTest::aTableAddsItsRowsAndNamesTheRefusedOnes() {
    QTemporaryDir dir;
    writeAll(dir.filePath("вопросы.csv"),
             "Вопрос;А;Б;В;Г;Верный\nПервый;1;2;3;4;Б\nВторой;1;2;3;4;Д\nТретий;1;2;3;4;4\n");
    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    QVERIFY(window.importTable(dir.filePath("вопросы.csv")));
    QCOMPARE(window.set().questions.size(), 2);
    QCOMPARE(window.set().questions[0].right, 2);
    QCOMPARE(window.set().questions[1].text, QStringLiteral("Третий"));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains("строка 3: верный ответ «Д»"), qPrintable(messages[0]));
    // A file that cannot be opened gives false, and the message names it.
    QVERIFY(!window.importTable(dir.filePath("нет такой.csv")));
    QVERIFY2(messages.last().contains("«нет такой.csv»"), qPrintable(messages.last()));
}

void WindowImportTest::aDroppedGiftOrTableIsImported() {
    QTemporaryDir dir;
    writeAll(dir.filePath("тест.gift"), "Из GIFT {~1 =2 ~3 ~4}\n");
    writeAll(dir.filePath("таблица.csv"), "Из таблицы;1;2;3;4;Г\n");
    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    // Two kinds of file in one drop, added in the order given. The table has no header here, so
    // its first line must be taken as a question, with Г stored as 4.
    QVERIFY(drop(window, {dir.filePath("тест.gift"), dir.filePath("таблица.csv")}));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QCOMPARE(window.set().questions.size(), 2);
    QCOMPARE(window.set().questions[0].text, QStringLiteral("Из GIFT"));
    QCOMPARE(window.set().questions[0].right, 2);
    QCOMPARE(window.set().questions[1].text, QStringLiteral("Из таблицы"));
    QCOMPARE(window.set().questions[1].right, 4);
    // Something not local, as from a browser, is not taken.
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/q.png"))});
    // Only the enter event is sent: once the window refuses it, no drop would follow.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(!enter.isAccepted());
}

// Makes the QApplication that widgets need and runs the slots. The moc file is included below
// because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(WindowImportTest)
#include "window_import_test.moc"
