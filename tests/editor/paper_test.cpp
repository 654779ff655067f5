// The set on paper: the PDF the editor writes, read back with poppler's tools — A4 pages of
// numbered questions, four to a page, the pictures as the trainer shows them, and the answer
// key on a page of its own in the labels of the set.
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "editor/editor_window.h"
#include "editor/set_printing.h"
#include "editor_fixtures.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qFatal("%s did not run (poppler-utils): %s", qPrintable(program),
               qPrintable(QString::fromUtf8(process.readAllStandardError())));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pageText(const QString& pdf, int page) {
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The bands of rows, top to bottom, in which the trainer's yellow background shows.
int yellowBands(const QImage& page) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < page.height(); ++y) {
        int yellow = 0;
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            yellow += c.red() > 230 && c.green() > 230 && c.blue() > 100 && c.blue() < 160;
        }
        const bool now = yellow > page.width() / 10;
        bands += now && !inBand;
        inBand = now;
    }
    return bands;
}

}  // namespace

class PaperTest : public QObject {
    Q_OBJECT
  private slots:
    void theSetGoesToA4PagesWithItsKey();
    void aPrinterGetsTheSamePages();
    void anUnwritablePlaceOrAnEmptySetIsTold();
};

void PaperTest::theSetGoesToA4PagesWithItsKey() {
    QTemporaryDir dir;
    EditorWindow window;
    window.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    QVERIFY(window.openFolder(QStringLiteral(TESTOLET_DEMO_DIR)));
    const SetDraft& set = window.set();
    QCOMPARE(set.questions.size(), 18);
    const QString pdf = dir.filePath(QStringLiteral("набор.pdf"));
    QVERIFY(window.savePdf(pdf));

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));

    // Four numbered questions a page, the title on the first.
    const QString first = pageText(pdf, 1);
    QVERIFY2(first.contains(set.title), qPrintable(first));
    for (int n = 1; n <= 4; ++n) {
        QVERIFY2(first.contains(QStringLiteral("Вопрос %1\n").arg(n)), qPrintable(first));
    }
    QVERIFY(!first.contains(QStringLiteral("Вопрос 5")));
    const QString fifth = pageText(pdf, 5);
    QVERIFY(fifth.contains(QStringLiteral("Вопрос 17")) &&
            fifth.contains(QStringLiteral("Вопрос 18")));
    QVERIFY(fifth.contains(QStringLiteral("Страница 5 из 6")));

    // The key: every question with its right answer as the buttons say it.
    const QString key = pageText(pdf, 6).simplified();
    QVERIFY2(key.contains(QStringLiteral("Ответы: ") + set.title), qPrintable(key));
    QVERIFY(!key.contains(QStringLiteral("Вопрос")));
    QStringList expected;
    for (int i = 0; i < set.questions.size(); ++i) {
        expected << QStringLiteral("%1—%2").arg(i + 1).arg(
            optionLabel(set.labels, set.questions[i].right - 1));
    }
    QStringList found;
    static const QRegularExpression pair(QStringLiteral("(\\d+)\\s*—\\s*(\\S)"));
    for (auto it = pair.globalMatch(key); it.hasNext();) {
        const auto m = it.next();
        found << m.captured(1) + u'—' + m.captured(2);
    }
    QCOMPARE(found, expected);

    // The pictures are there: four yellow picture boxes on a full page, two on the last.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf,
         dir.filePath(QStringLiteral("page"))});
    QCOMPARE(yellowBands(QImage(dir.filePath(QStringLiteral("page-1.png")))), 4);
    QCOMPARE(yellowBands(QImage(dir.filePath(QStringLiteral("page-5.png")))), 2);
    QCOMPARE(yellowBands(QImage(dir.filePath(QStringLiteral("page-6.png")))), 0);
}

// What «Печать…» sends after its dialog, to a printer that writes a file.
void PaperTest::aPrinterGetsTheSamePages() {
    QTemporaryDir dir;
    EditorWindow window;
    QVERIFY(window.openFolder(QStringLiteral(TESTOLET_DEMO_DIR)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("принтер.pdf"));
    printer.setOutputFileName(pdf);
    QCOMPARE(printSet(window.set(), printer), 6);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n"))) &&
                 info.contains(QStringLiteral("(A4)")),
             qPrintable(info));
    QVERIFY(pageText(pdf, 6).contains(QStringLiteral("Ответы")));
}

void PaperTest::anUnwritablePlaceOrAnEmptySetIsTold() {
    QStringList messages;
    EditorWindow window;
    window.setMessageSink([&](const QString& m) { messages << m; });
    QTemporaryDir dir;
    QVERIFY(!window.savePdf(dir.filePath(QStringLiteral("пусто.pdf"))));
    QVERIFY2(messages.value(0).contains(QStringLiteral("нет вопросов")),
             qPrintable(messages.join('\n')));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("пусто.pdf"))));
    QVERIFY(window.openFolder(QStringLiteral(TESTOLET_DEMO_DIR)));
    const QString nowhere = dir.filePath(QStringLiteral("нет такой папки/набор.pdf"));
    QVERIFY(!window.savePdf(nowhere));
    QVERIFY2(messages.value(1).contains(QStringLiteral("не записан")) &&
                 messages.value(1).contains(QStringLiteral("набор.pdf")),
             qPrintable(messages.join('\n')));
}

QTEST_MAIN(PaperTest)
#include "paper_test.moc"
