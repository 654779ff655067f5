// The editor's window on a school screen of 1024 × 768: it may be made that small, and there
// every control shows whole — no label, button or field clipped by its panel or drawn narrower
// than its text — for a typed question, a question from a picture and an empty set. Run at the
// screen scale 1 and once more with QT_SCALE_FACTOR=2.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "editor/editor_window.h"
#include "editor_fixtures.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;

namespace {

void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        writeAll(QDir(to).filePath(QDir(from).relativeFilePath(path)), readAll(path));
    }
}

QString nameOf(const QWidget* w) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        text = button->text();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        text = combo->currentText();
    }
    return QStringLiteral("%1 «%2» (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), text, w->objectName());
}

// Every control the window shows that is clipped or squeezed, with what is wrong with it.
QStringList cutControls(QWidget& window) {
    QStringList cut;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->isWindow()) {
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(w);
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) ||
                             (label && !label->text().isEmpty() && label->pixmap().isNull());
        if (!control) {
            continue;
        }
        // Clipped by a parent: a panel too small, or a scroll area that hides part of it.
        if (w->visibleRegion().boundingRect() != w->rect()) {
            cut << nameOf(w) + QStringLiteral(": видна часть %1 из %2")
                                   .arg(QDebug::toString(w->visibleRegion().boundingRect()),
                                        QDebug::toString(w->rect()));
            continue;
        }
        const QSize needed = label && !label->wordWrap() ? label->sizeHint()
                             : label && label->wordWrap()
                                 ? QSize(0, label->heightForWidth(label->width()))
                                 : w->minimumSizeHint();
        if (w->width() < needed.width() || w->height() < needed.height()) {
            cut << nameOf(w) + QStringLiteral(": %1 × %2, а нужно %3 × %4")
                                   .arg(w->width())
                                   .arg(w->height())
                                   .arg(needed.width())
                                   .arg(needed.height());
        }
    }
    return cut;
}

}  // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void aSchoolScreenHoldsTheWindow();
    void everyControlShowsWhole_data();
    void everyControlShowsWhole();

  private:
    QTemporaryDir dir_;
};

void WindowFitTest::initTestCase() {
    copyFolder(QStringLiteral(TESTOLET_DEMO_DIR), dir_.path());
}

void WindowFitTest::aSchoolScreenHoldsTheWindow() {
    EditorWindow window;
    QVERIFY(window.openFolder(dir_.path()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    QVERIFY2(smallest.width() <= 1000 && smallest.height() <= 700,
             qPrintable(QDebug::toString(smallest)));
    // At that size the preview still shows the trainer's whole picture.
    window.resize(1000, 700);
    QTest::qWait(50);
    QCOMPARE(window.size(), QSize(1000, 700));
    auto* preview = window.findChild<QLabel*>(QStringLiteral("preview"));
    QCOMPARE(preview->visibleRegion().boundingRect(), preview->rect());
    QCOMPARE(preview->size(), QSize(651, 259));
}

void WindowFitTest::everyControlShowsWhole_data() {
    QTest::addColumn<int>("question");  // in the demo set; -1: a new, empty set
    QTest::addColumn<bool>("picture");  // a question from a screenshot added to it
    QTest::newRow("typed, with a figure") << 0 << false;
    QTest::newRow("typed, long options") << 13 << false;
    QTest::newRow("from a picture") << 0 << true;
    QTest::newRow("empty set") << -1 << false;
}

void WindowFitTest::everyControlShowsWhole() {
    QFETCH(int, question);
    QFETCH(bool, picture);
    EditorWindow window;
    if (question >= 0) {
        QVERIFY(window.openFolder(dir_.path()));
        QVERIFY(question < window.set().questions.size());
        window.selectQuestion(question);
    }
    if (picture) {
        const QString screenshot = QDir(dir_.path()).filePath(QStringLiteral("снимок.png"));
        writeAll(screenshot, encoded(testImage(1600, 900), "PNG"));
        window.addPictureQuestion();
        QVERIFY(window.setPictureFromFile(screenshot));
    }
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QCOMPARE(window.size(), QSize(1024, 768));
    auto* scroller = window.findChild<QScrollArea*>(QStringLiteral("editorScroller"));
    QCOMPARE(scroller->verticalScrollBar()->maximum(), 0);
    QCOMPARE(scroller->horizontalScrollBar()->maximum(), 0);
    // The live check fills its labels when it has run, and the layout follows a frame later:
    // on a slow machine (the sanitizers' build) that may be after the first frames.
    QTRY_VERIFY2_WITH_TIMEOUT(cutControls(window).isEmpty(),
                              qPrintable(cutControls(window).join(u'\n')), 5000);
}

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
