// testolet-editor --build run as a child: the same source gives the same files, a bad source
// or a full disk writes nothing; and a folder without write access keeps the old set.
#include <sys/resource.h>
#include <unistd.h>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <tuple>

#include "editor/editor_window.h"
#include "editor/set_folder.h"
#include "editor/source_file.h"
#include "editor_fixtures.h"
#include "modal_waiter.h"
#include "quiz/text/error.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;

namespace {

// What one child run left behind. An exitCode of -1 marks a child that did not end normally, so a
// crash can't pass for the refusal code 1 that the tests expect.
struct Run {
    int exitCode = -1;
    QString errors;
};

// fileSizeLimit > 0: the child may write no file larger than that many bytes, as on a disk that
// fills up; the signal that would kill it is ignored, so that its writes fail instead.
Run build(const QString& folder, qint64 fileSizeLimit = 0) {
    QProcess process;
    if (fileSizeLimit > 0) {
        // The modifier runs in the child after the fork and before the exec, so the limit binds
        // the child alone and the test program can still write files of any size.
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            // An ignored signal stays ignored across exec, whereas a handler would be reset to the
            // default and the child would be killed after all.
            std::signal(SIGXFSZ, SIG_IGN);
        });
    }
    process.start(QStringLiteral(TESTOLET_EDITOR_PROGRAM), {QStringLiteral("--build"), folder});
    // waitForFinished also returns false when the program could not be started, so a wrong program
    // path ends the whole test run here instead of looking like a failed build.
    if (!process.waitForFinished(60000)) {
        qFatal("testolet-editor --build did not finish");
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// A set with one question of each kind: a typed one with a figure, and a picture one with a crop.
// Each call makes a new draft, so a test can change its copy and compare it with an unchanged one.
SetDraft sampleSet() {
    SetDraft set{QStringLiteral("Электричество"), LabelStyle::Letters, {}};
    QuestionDraft a;
    a.picture = QStringLiteral("q01.png");
    a.text = QStringLiteral("R_1 = 2 Ом, R_2 = 3 Ом. Найдите R_{общ}.");
    a.options = {QStringLiteral("1,2 Ом"), QStringLiteral("5 Ом"), QStringLiteral("6 Ом"),
                 QStringLiteral("0,5 Ом")};
    a.figureFile = QStringLiteral("исходники/q01-рисунок.png");
    a.figureBytes = encoded(testImage(200, 160), "PNG");
    // Answers count from 1: 2 is options[1], "5 Ом", the sum of 2 and 3 ohms.
    a.right = 2;
    QuestionDraft b;
    b.kind = QuestionKind::Picture;
    b.picture = QStringLiteral("q02.png");
    b.imageFile = QStringLiteral("исходники/q02.png");
    b.imageBytes = encoded(testImage(1400, 700), "PNG");
    // Lies inside the 1400 by 700 image: x from 50 to 1249, y from 50 to 549.
    b.crop = QRect(50, 50, 1200, 500);
    b.right = 4;
    set.questions << a << b;
    return set;
}

// Every file under folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    // The keys are paths relative to folder, so snapshots of two different folders can be
    // compared; a file added, removed or changed makes them unequal.
    QMap<QString, QByteArray> files;
    // Hidden files count too, so a temporary file left behind under a dotted name would show up.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = readAll(path);
    }
    return files;
}

}  // namespace

// Each slot works in temporary folders of its own and only reads the demo folder, so the slots
// don't depend on their order.
class ProgramTest : public QObject {
    Q_OBJECT
  private slots:
    void buildTwiceGivesTheSameBytes();
    void aBadSourceBuildsNothing();
    void aDiskThatFillsLeavesTheOldSetWhole();
    void aReadOnlyFolderKeepsTheOldSet();
    void theDemoSetIsWhatBuildMakes();
    void withoutADisplayHelpAndBuildWorkAndTheWindowSaysWhy();
};

// Builds from the source, deletes what was built and builds again. Equal snapshots show that the
// output follows from the source alone and not from the time or from earlier output.
void ProgramTest::buildTwiceGivesTheSameBytes() {
    QTemporaryDir dir;
    writeFiles(dir.path(), sourceFiles(sampleSet()));
    const Run first = build(dir.path());
    QVERIFY2(first.exitCode == 0, qPrintable(first.errors));
    const QMap<QString, QByteArray> once = snapshot(dir.path());
    QVERIFY(once.contains("q01.png") && once.contains("q01.txt") && once.contains("q02.png") &&
            once.contains("Коды.txt"));
    // Without this removal the files of the first run could satisfy the comparison even if the
    // second run wrote nothing.
    for (const char* name : {"q01.png", "q01.txt", "q02.png", "Коды.txt"}) {
        QFile::remove(dir.filePath(name));
    }
    const Run second = build(dir.path());
    QVERIFY2(second.exitCode == 0, qPrintable(second.errors));
    QCOMPARE(snapshot(dir.path()), once);
    // Saving from the editor writes what --build writes.
    QTemporaryDir saved;
    // The whole folder is compared, so the source file and the source images must match byte for
    // byte as well as the built files.
    saveSet(saved.path(), sampleSet());
    QCOMPARE(snapshot(saved.path()), once);
}

void ProgramTest::aBadSourceBuildsNothing() {
    QTemporaryDir dir;
    writeFiles(dir.path(), sourceFiles(sampleSet()));
    // A good build comes first, so that there is an old set which the failed build could damage.
    QVERIFY(build(dir.path()).exitCode == 0);
    QByteArray json = readAll(dir.filePath(kSourceFileName));
    // Only the second question has 4 as its answer, so exactly one value goes bad, and the error
    // must name question 2.
    json.replace("\"right\": 4", "\"right\": \"четыре\"");
    writeAll(dir.filePath(kSourceFileName), json);
    // Taken after the source was damaged: the expected end state is the bad source beside the old
    // built files.
    const QMap<QString, QByteArray> before = snapshot(dir.path());
    const Run run = build(dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(kSourceFileName) && run.errors.contains("у вопроса 2") &&
                 run.errors.contains("«right»"),
             qPrintable(run.errors));
    QCOMPARE(snapshot(dir.path()), before);
}

void ProgramTest::aDiskThatFillsLeavesTheOldSetWhole() {
    QTemporaryDir dir;
    writeFiles(dir.path(), sourceFiles(sampleSet()));
    QVERIFY(build(dir.path()).exitCode == 0);
    // Both questions change, so replacing even one of the old built files would show in the
    // comparison.
    SetDraft changed = sampleSet();
    changed.questions[0].text = QStringLiteral("Другой текст");
    changed.questions[1].crop = QRect(0, 0, 1400, 700);
    writeFiles(dir.path(), sourceFiles(changed));
    // The new source is already in place here and the built files are still the old ones; the
    // failed build must leave just this mixture.
    const QMap<QString, QByteArray> before = snapshot(dir.path());
    const qint64 limit = 2000;  // below any picture, above the question file
    // Guards the test itself: if q02.png fitted within 2000 bytes, the limit might never be
    // reached.
    QVERIFY(before.value("q02.png").size() > limit);
    const Run run = build(dir.path(), limit);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains("не записан") && run.errors.contains("нет места"),
             qPrintable(run.errors));
    QCOMPARE(snapshot(dir.path()), before);  // no new file in place, no half-written one beside
    // The same source builds once the limit is gone, so it was the limit that made the run before
    // fail, and that run left nothing that blocks a later one.
    const Run later = build(dir.path());
    QVERIFY2(later.exitCode == 0, qPrintable(later.errors));
}

void ProgramTest::aReadOnlyFolderKeepsTheOldSet() {
    // Permission bits don't stop root, so the save would succeed and the test would prove nothing.
    if (geteuid() == 0) {
        QSKIP("root writes anyway; the unprivileged run of this test covers it");
    }
    QTemporaryDir dir;
    saveSet(dir.path(), sampleSet());
    SetDraft changed = sampleSet();
    changed.title = QStringLiteral("Новое название");
    const QMap<QString, QByteArray> before = snapshot(dir.path());
    // Without the write bit on the folder no entry in it can be created, renamed or removed, while
    // the read and execute bits still let snapshot read it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString text;
    try {
        saveSet(dir.path(), changed);
    } catch (const quiz::QuizError& error) {
        text = QString::fromStdString(error.what());
    }
    // The cause must be told apart from a full disk: the text speaks of the missing right to write
    // and must not speak of missing space.
    QVERIFY2(text.contains("нельзя записывать") && text.contains("нет права на запись") &&
                 !text.contains("нет места") && text.contains("Прежние файлы набора не тронуты"),
             qPrintable(text));
    EditorWindow window;  // the window says the same and stays unsaved
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    // The folder holds a set the window did not open: it asks first.
    testolet::testing::whenModalOpens(
        [](QWidget& box) { box.findChild<QPushButton*>(QStringLiteral("proceed"))->click(); });
    // The click had to be arranged before this call, because the question box runs inside it and
    // would otherwise wait for a user.
    QVERIFY(!window.saveTo(dir.path()));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains("нельзя записывать"));
    // The write bit has to come back before dir goes out of scope, or QTemporaryDir could not
    // remove the files in it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(snapshot(dir.path()), before);
}

// Copies only the source and its images out of the demo folder, builds there and compares every
// file of the result with the demo's own. Files that exist only in the demo folder are not looked
// at.
void ProgramTest::theDemoSetIsWhatBuildMakes() {
    const QString demo = QStringLiteral(TESTOLET_DEMO_DIR);
    QTemporaryDir dir;
    writeAll(dir.filePath(kSourceFileName), readAll(QDir(demo).filePath(kSourceFileName)));
    for (const QString& name :
         QDir(QDir(demo).filePath(kSourceImageFolder)).entryList(QDir::Files)) {
        const QString file = kSourceImageFolder + u'/' + name;
        writeAll(dir.filePath(file), readAll(QDir(demo).filePath(file)));
    }
    const Run run = build(dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    const QMap<QString, QByteArray> built = snapshot(dir.path());
    // Keeps the loop below from passing on a nearly empty result.
    QVERIFY(built.size() > 30);
    for (auto it = built.cbegin(); it != built.cend(); ++it) {
        QVERIFY2(readAll(QDir(demo).filePath(it.key())) == it.value(),
                 qPrintable(it.key() + QStringLiteral(": demo/ is not what --build makes; run "
                                                      "scripts/make-demo.sh")));
    }
}

void ProgramTest::withoutADisplayHelpAndBuildWorkAndTheWindowSaysWhy() {
    QTemporaryDir dir;
    writeFiles(dir.path(), sourceFiles(sampleSet()));
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well, since a test environment may set it to a platform such as
    // offscreen, with which the window would open without any display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        noDisplay.remove(QString::fromLatin1(name));
    }
    // Separate from build() because it needs the changed environment and the standard output too,
    // where the help text goes.
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(noDisplay);
        process.start(QStringLiteral(TESTOLET_EDITOR_PROGRAM), arguments);
        if (!process.waitForFinished(60000)) {
            qFatal("testolet-editor did not finish");
        }
        return std::tuple(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                          QString::fromUtf8(process.readAllStandardOutput()),
                          QString::fromUtf8(process.readAllStandardError()));
    };
    const auto [helpCode, helpOut, helpErrors] = run({QStringLiteral("--help")});
    QCOMPARE(helpCode, 0);
    QVERIFY2(helpOut.startsWith(QStringLiteral("Использование: testolet-editor")),
             qPrintable(helpOut + helpErrors));
    const auto [buildCode, buildOut, buildErrors] = run({QStringLiteral("--build"), dir.path()});
    QVERIFY2(buildCode == 0, qPrintable(buildErrors));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Коды.txt"))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("q02.png"))));
    // Without --build the program wants its window. It must end by itself with code 1 and a
    // reason; an abort inside Qt would come back as -1.
    const auto [windowCode, windowOut, windowErrors] = run({dir.path()});
    QCOMPARE(windowCode, 1);
    QVERIFY2(windowErrors.contains(QStringLiteral("нет экрана")), qPrintable(windowErrors));
}
// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included below for
// the program to link.
QTEST_MAIN(ProgramTest)
#include "program_test.moc"
