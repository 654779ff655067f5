// A long text going into a list in slices: all of it, in order, once; nothing after a drop.
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include "window/list_filling.h"

using namespace testolet;

namespace {

// Lines "<prefix> 1" to "<prefix> count", each ended by '\n'.
QString numberedLines(const QString& prefix, int count) {
    QString text;
    // Numbers start at 1, so a line that is lost, doubled or out of place makes the text differ.
    // "Иванов" with 2 gives "Иванов 1\nИванов 2\n", and a count of 0 gives an empty text.
    for (int i = 1; i <= count; ++i) {
        text += prefix + u' ' + QString::number(i) + u'\n';
    }
    return text;
}

// Far more lines than go in at once.
constexpr int kLongText = 30000;

bool waitUntilFilled(const QPlainTextEdit& list) {
    // qWaitFor handles events while it polls, which gives the waiting slices their turn. It
    // returns false if lines still wait after 60000 ms.
    return QTest::qWaitFor([&] { return !linesWaiting(list); }, 60000);
}

}  // namespace

class ListFillingTest : public QObject {
    Q_OBJECT

  private slots:
    void listTextBreaksLinesAsTheToolkit_data();
    void listTextBreaksLinesAsTheToolkit();
    void aShortTextGoesInAtOnce();
    void aLongTextShowsItsFirstLinesAtOnceAndTheRestInOrder();
    void textAddedWhileFillingGoesAfterAllThatWaits();
    void droppingStopsTheFillForGood();
};

void ListFillingTest::listTextBreaksLinesAsTheToolkit_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("an empty line") << QStringList{""} << QStringLiteral("\n");
    QTest::newRow("Cyrillic and quotes") << QStringList{"Иванов \"Б\" : вопросов - 3", "Пётр"}
                                         << QStringLiteral("Иванов \"Б\" : вопросов - 3\nПётр\n");
    // CR LF is one break and a lone CR is another, so this single entry becomes three lines.
    QTest::newRow("CR LF and a lone CR inside")
        << QStringList{"раз\r\nдва\rтри"} << QStringLiteral("раз\nдва\nтри\n");
    // The CR inside the entry is a break of its own and the end of the entry adds a second, hence
    // the empty line. The two must not merge into one CR LF.
    QTest::newRow("a lone CR at the end keeps its own line")
        << QStringList{"раз\r", "два"} << QStringLiteral("раз\n\nдва\n");
}

void ListFillingTest::listTextBreaksLinesAsTheToolkit() {
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    std::vector<std::string> utf8;
    for (const QString& line : lines) {
        // listText takes UTF-8 strings, so the readable table entries are converted first.
        utf8.push_back(line.toStdString());
    }
    QCOMPARE(listText(utf8), text);
}

void ListFillingTest::aShortTextGoesInAtOnce() {
    // The text already there ends in a break, so the result is a plain joining of the two texts.
    QPlainTextEdit list(QStringLiteral("набрано\n"));
    const QString text = numberedLines(QStringLiteral("Иванов"), 100);
    appendLines(list, text);
    QVERIFY(!linesWaiting(list));
    QCOMPARE(list.toPlainText(), QStringLiteral("набрано\n") + text);
    QVERIFY(list.document()->isUndoRedoEnabled());  // the user's typing can be undone again
}

void ListFillingTest::aLongTextShowsItsFirstLinesAtOnceAndTheRestInOrder() {
    QPlainTextEdit list;
    list.show();
    const QString text = numberedLines(QStringLiteral("Петрова"), kLongText);
    appendLines(list, text);
    QVERIFY(linesWaiting(list));
    // No events have been handled since appendLines, so this is exactly what the call itself put
    // in.
    const QString first = list.toPlainText();
    QVERIFY(!first.isEmpty());
    QVERIFY(first.endsWith(u'\n'));  // whole lines only
    QVERIFY(text.startsWith(first));
    QVERIFY(first.size() < text.size());
    QVERIFY(waitUntilFilled(list));
    // One comparison covers completeness, order and the absence of repeats.
    QCOMPARE(list.toPlainText(), text);
}

void ListFillingTest::textAddedWhileFillingGoesAfterAllThatWaits() {
    QPlainTextEdit list;
    list.show();
    const QString journal = numberedLines(QStringLiteral("Иванов"), kLongText);
    const QString again = numberedLines(QStringLiteral("Сидоров"), 3);
    appendLines(list, journal);
    // The second text must arrive while lines still wait, otherwise the queue would not be tested.
    QVERIFY(linesWaiting(list));
    // Three lines are few enough to go in at once, so without queueing they would land in the
    // middle of the journal.
    appendLines(list, again);
    QVERIFY(waitUntilFilled(list));
    QCOMPARE(list.toPlainText(), journal + again);
}

void ListFillingTest::droppingStopsTheFillForGood() {
    QPlainTextEdit list;
    list.show();
    appendLines(list, numberedLines(QStringLiteral("Иванов"), kLongText));
    QVERIFY(linesWaiting(list));
    // Waiting lines are dropped before the list is cleared, so that no later slice can write into
    // the emptied list.
    dropWaitingLines(list);
    list.clear();
    QVERIFY(!linesWaiting(list));
    QTest::qWait(50);  // a slice already due finds nothing to put in
    QCOMPARE(list.toPlainText(), QString());
    const QString next = numberedLines(QStringLiteral("Сидоров"), 2);
    // A drop ends that fill but not the list's use: a new short text goes in at once, with nothing
    // of the old one before it.
    appendLines(list, next);
    QCOMPARE(list.toPlainText(), next);
}

QTEST_MAIN(ListFillingTest)
#include "list_filling_test.moc"
