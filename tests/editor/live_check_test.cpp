#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

#include "checker/qt_image_probe.h"
#include "editor/live_check.h"
#include "editor/set_folder.h"
#include "editor_fixtures.h"
#include "qt_bridge/qt_path.h"
#include "quiz/questions/set_check.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;

namespace {

QuestionDraft typedQuestion(const QString& picture, int right) {
    QuestionDraft q;
    q.picture = picture;
    q.text = QStringLiteral("Путь?");
    q.options = {QStringLiteral("1 м"), QStringLiteral("2 м"), QStringLiteral("3 м"),
                 QStringLiteral("4 м")};
    q.right = right;
    return q;
}

QuestionDraft pictureQuestion(const QString& picture, QSize size, const QString& description,
                              int right) {
    QuestionDraft q;
    q.kind = QuestionKind::Picture;
    q.picture = picture;
    q.imageFile = picture;
    q.imageBytes = encoded(testImage(size.width(), size.height()), "PNG");
    q.asIs = true;
    q.description = description;
    q.right = right;
    return q;
}

// Pictures in the folder and below it, described or not, one too large for the window.
SetDraft draft() {
    return {QStringLiteral("Цепи"),
            LabelStyle::Letters,
            {typedQuestion(QStringLiteral("q01.png"), 1),
             pictureQuestion(QStringLiteral("рис/q02.png"), {300, 200},
                             QStringLiteral("Схема: батарейка и лампа."), 2),
             pictureQuestion(QStringLiteral("q03.png"), {300, 200}, {}, 3),
             pictureQuestion(QStringLiteral("q04.png"), {700, 300}, QStringLiteral("Схема"), 4),
             typedQuestion(QStringLiteral("рис/q05.png"), 1)}};
}

// Where a problem is and whether it stops the set, by question number.
using Place = std::pair<int, bool>;

}  // namespace

class LiveCheckTest : public QObject {
    Q_OBJECT
  private slots:
    void findsWhatTestoletCheckFindsInTheSavedSet();
    void writesNoFile();
    void followsEachChangeOfADescription();
};

// The draft's problems and notices are those of the set once saved: a picture described in the
// editor has its description, one too large is told, and only the undescribed one lacks words.
void LiveCheckTest::findsWhatTestoletCheckFindsInTheSavedSet() {
    const SetDraft set = draft();
    const SetReport report = LiveCheck().run(set);
    QList<Place> live;
    QStringList texts;
    for (const ListedProblem& p : report.problems) {
        live << Place{p.question + 1, p.blocking};
        texts << p.text;
    }

    QTemporaryDir dir;
    saveSet(dir.path(), set);
    testolet::check::QtImageProbe probe;
    const quiz::SetCheck saved = quiz::checkQuestionSet(testolet::fsPath(dir.path()), probe);
    QList<Place> onDisk;
    for (const quiz::Problem& p : saved.problems) {
        onDisk << Place{p.question, true};
    }
    for (const quiz::Problem& p : saved.notices) {
        onDisk << Place{p.question, false};
    }
    QCOMPARE(live, onDisk);
    QCOMPARE(live, (QList<Place>{{4, true}, {3, false}}));
    QVERIFY2(texts[0].contains(QStringLiteral("700 × 300")), qPrintable(texts.join(u'\n')));
    QVERIFY2(texts[1].contains(QStringLiteral("нет описания «q03.txt»")),
             qPrintable(texts.join(u'\n')));
}

// The check runs on the draft in memory: no folder of stand-ins, no question file, while the
// editor is open as when it is done.
void LiveCheckTest::writesNoFile() {
    QTemporaryDir temporary;
    // The system's temporary folder for this test, the one before it back at its end.
    struct TemporaryFolder {
        explicit TemporaryFolder(const QString& path)
            : wasSet(qEnvironmentVariableIsSet("TMPDIR")), before(qgetenv("TMPDIR")) {
            qputenv("TMPDIR", QFile::encodeName(path));
        }
        ~TemporaryFolder() { wasSet ? qputenv("TMPDIR", before) : qunsetenv("TMPDIR"); }
        bool wasSet;
        QByteArray before;
    } inTest(temporary.path());
    QCOMPARE(QDir::tempPath(), QDir(temporary.path()).canonicalPath());

    LiveCheck check;
    SetDraft set = draft();
    const SetReport first = check.run(set);
    set.questions.removeAt(2);
    set.questions[0].picture = QStringLiteral("другая/q01.png");
    const SetReport second = check.run(set);
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(first.problems.size(), 2);
    QCOMPARE(second.problems.size(), 1);  // the picture too large; every other one described
}

// One check runs after each pause in typing: a description taken away or given back shows in
// the next run.
void LiveCheckTest::followsEachChangeOfADescription() {
    LiveCheck check;
    SetDraft set = draft();
    const auto notices = [&] {
        QList<int> questions;
        for (const ListedProblem& p : check.run(set).problems) {
            if (!p.blocking) {
                questions << p.question + 1;
            }
        }
        return questions;
    };
    QCOMPARE(notices(), QList<int>{3});
    set.questions[1].description.clear();
    QCOMPARE(notices(), (QList<int>{2, 3}));
    set.questions[2].description = QStringLiteral("Лампа горит.");
    QCOMPARE(notices(), QList<int>{2});
    set.questions[1].description = QStringLiteral("Схема");
    QCOMPARE(notices(), QList<int>{});
}

QTEST_MAIN(LiveCheckTest)
#include "live_check_test.moc"
