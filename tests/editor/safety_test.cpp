// Nothing a teacher made is lost and nothing outside the set folder is touched, driven through
// the real window and through testolet-editor --build: a damaged source, a save over another
// set, «Вся картинка» on an imported picture, options that do not fit, names that lead out of
// the folder, special files, and text from files shown as it stands.
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "checker/qt_image_probe.h"
#include "editor/editor_window.h"
#include "editor/live_check.h"
#include "editor/set_folder.h"
#include "editor/source_file.h"
#include "editor_fixtures.h"
#include "modal_waiter.h"
#include "plain_text_check.h"
#include "quiz/questions/set_check.h"
#include "quiz/session/dialogs.h"
#include "quiz/session/quiz.h"
#include "quiz/text/text_codec.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;
using testolet::testing::rendersAsPlainText;
using testolet::testing::whenModalOpens;

namespace {

// What one child run left behind. An exitCode of -1 is a child that did not end normally and -2
// one that ran out of time; neither can be mistaken for the refusal code 1.
struct Run {
    int exitCode = -1;
    QString errors;
};

// Runs --build on folder and returns even if the child hangs. A program stuck on a special file
// then shows as a failed comparison in one test and the other tests still run.
Run build(const QString& folder) {
    QProcess process;
    process.start(QStringLiteral(TESTOLET_EDITOR_PROGRAM), {QStringLiteral("--build"), folder});
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed child to be gone, so that the QProcess is not destroyed while its
        // process still runs.
        process.waitForFinished();
        return {-2, QStringLiteral("did not finish")};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Every file under folder (links as their targets' names) with a digest of its bytes.
QMap<QString, QByteArray> digests(const QString& folder) {
    QMap<QString, QByteArray> files;
    // System is needed for entries that are neither plain files nor folders, such as broken links.
    // Links to folders are not followed, so the files behind them don't count as part of this
    // folder.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // A link is recorded by its target and not by what it leads to, so a link replaced by a
        // file with the same bytes still counts as a change.
        files[QDir(folder).relativeFilePath(path)] =
            info.isSymLink() ? "→ " + info.symLinkTarget().toUtf8()
                             : QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256);
    }
    return files;
}

// A question with four fixed options; kind keeps its default. right counts from 1, and picture is
// the name of the file the question is drawn into.
QuestionDraft typedQuestion(const QString& picture, const QString& text, int right) {
    QuestionDraft q;
    q.picture = picture;
    q.text = text;
    q.options = {QStringLiteral("1 м"), QStringLiteral("2 м"), QStringLiteral("3 м"),
                 QStringLiteral("4 м")};
    q.right = right;
    return q;
}

// The right answers are 1, 2 and 3 in order, so a test that looks at one answer notices questions
// that were swapped.
SetDraft threeQuestions(const QString& title) {
    return {title,
            LabelStyle::Letters,
            {typedQuestion(QStringLiteral("q01.png"), QStringLiteral("Путь?"), 1),
             typedQuestion(QStringLiteral("q02.png"), QStringLiteral("Перемещение?"), 2),
             typedQuestion(QStringLiteral("q03.png"), QStringLiteral("Скорость?"), 3)}};
}

// What the trainer reads from folder: its title and how many questions.
std::pair<QString, int> trainerReads(const QString& folder) {
    // Swallows messages and answers every question with an empty text, so that reading a set never
    // waits for a user.
    class NoDialogs : public quiz::Dialogs {
      public:
        void showMessage(const std::string&, quiz::MessageIcon, const std::string&) override {}
        std::string askText(const std::string&, const std::string&, const std::string&) override {
            return {};
        }
    } dialogs;
    // dialogs is declared before quiz and so outlives it, as the reference passed here requires.
    quiz::Quiz quiz(dialogs, folder.toStdString());
    // The file must be loaded before questionTotal is asked; keeping the title in a local fixes
    // that order.
    const QString title = QString::fromStdString(quiz.loadQuestionFile());
    return {title, quiz.questionTotal()};
}

// Clicks the box's button that goes on, or the other one, once the box opens; keeps its text.
void answerBox(bool proceed, QString* text = nullptr) {
    // This only arranges the click and returns at once, so it has to be called before the action
    // that opens the box, and the string behind text must still exist when the box opens.
    whenModalOpens([proceed, text](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        QVERIFY(box);
        // Each box answered through this helper is thereby also checked to show its text without
        // reading markup in it.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        if (text) {
            *text = box->text();
        }
        for (QAbstractButton* b : box->buttons()) {
            // With proceed true this matches the button named "proceed"; with false it matches the
            // first one not so named, for "proceed" compares true with false and is passed over. A
            // box with a single button has that one clicked either way.
            if ((b->objectName() == u"proceed") == proceed || box->buttons().size() == 1) {
                b->click();
                return;
            }
        }
    });
}

// Texts of the problems the live check reports now. Some tests call it just for the wait and then
// read window.report() themselves.
QStringList listed(EditorWindow& window) {
    // qWait keeps the event loop running; a plain sleep would not let the timer fire and the
    // report would be out of date.
    QTest::qWait(250);  // the check runs on a timer
    QStringList texts;
    for (const ListedProblem& p : window.report().problems) {
        texts << p.text;
    }
    return texts;
}

// Finds a button by its exact label. A missing one ends the run through qFatal, so callers can use
// the result without a null check.
QPushButton* buttonWithText(QWidget& window, const QString& text) {
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    qFatal("no button %s", qPrintable(text));
}

}  // namespace

// Each slot builds its folders afresh, and where a file outside the set matters it lives in a
// second temporary folder whose digests are compared before and after.
class SafetyTest : public QObject {
    Q_OBJECT
  private slots:
    void aDamagedSourceThenCtrlSKeepsTheSet();
    void savingOverAnotherSetAsksFirstAndKeepsItsFiles();
    void wholePictureKeepsTheImportedOriginal();
    void cutOptionsAreAnErrorAndBuildRefusesThem();
    void aSourceNamingPathsOutsideIsRefused_data();
    void aSourceNamingPathsOutsideIsRefused();
    void linksInPlaceOfTheSetsFilesAreReplacedNotWrittenThrough();
    void specialFilesAreRefusedWithoutWaiting();
    void textFromFilesIsShownAsItStands();
    void theCheckListsEveryBlockingProblemAtOnce();
    void titlesTakeGuillemetsAndLettersBeyondWindows1251();
    void oneMissingFigureLeavesTheSetOpen();
    void anUnquotedCommaInAnOldTitleIsTakenWhole();
};

// Opens a folder whose source is cut short, first declining and then accepting recovery from
// «Коды.txt», and then saves with the keyboard. The set must be readable after each step.
void SafetyTest::aDamagedSourceThenCtrlSKeepsTheSet() {
    QTemporaryDir dir;
    saveSet(dir.path(), threeQuestions(QStringLiteral("Кинематика")));
    QByteArray json = readAll(dir.filePath(kSourceFileName));
    // Dropping the last third removes the closing brackets, so what is left can't be parsed as
    // JSON.
    json.chop(json.size() / 3);  // cut short
    writeAll(dir.filePath(kSourceFileName), json);
    const QMap<QString, QByteArray> before = digests(dir.path());

    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    window.show();
    // Declined: nothing opens and nothing in the folder changes.
    QString asked;
    answerBox(false, &asked);
    QVERIFY(!window.openFolder(dir.path()));
    QVERIFY2(asked.contains(kSourceFileName) && asked.contains(QStringLiteral("строка")) &&
                 asked.contains(QStringLiteral("«Коды.txt»")),
             qPrintable(asked));
    // Words from the English messages of Qt's JSON parser; the box must explain the damage without
    // passing them on.
    for (const char* english : {"unterminated", "string", "object", "array", "illegal"}) {
        QVERIFY2(!asked.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(asked));
    }
    QCOMPARE(digests(dir.path()), before);
    // A declined recovery must leave the window without a folder, or a later save would go into
    // this one.
    QVERIFY(window.folder().isEmpty());

    // Accepted: the set comes from «Коды.txt» and its pictures; the damaged file stays.
    answerBox(true);
    QVERIFY(window.openFolder(dir.path()));
    QCOMPARE(window.set().title, QStringLiteral("Кинематика"));
    QCOMPARE(window.set().questions.size(), 3);
    QCOMPARE(window.set().questions[2].right, 3);
    // The recovered questions carry the bytes of their pictures, since the typed texts were in the
    // source that can't be read.
    QVERIFY(!window.set().questions[0].imageBytes.isEmpty());
    // The name has a part that varies, so the damaged copy is found by a pattern, and there must
    // be exactly one.
    const QStringList kept =
        QDir(dir.path()).entryList({QStringLiteral("Набор.testolet (повреждён *).json")});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readAll(dir.filePath(kept[0])), json);
    QVERIFY2(messages.join(u'\n').contains(kept[0]), qPrintable(messages.join(u'\n')));

    // Read after the recovery and before the save, so that the comparison below covers the save
    // alone.
    const QByteArray codes = readAll(dir.filePath("Коды.txt"));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // A clean undo stack is how the window shows that everything is saved.
    QVERIFY(window.undoStack().isClean());
    QCOMPARE(trainerReads(dir.path()), std::pair(QStringLiteral("Кинематика"), 3));
    QCOMPARE(readAll(dir.filePath("Коды.txt")), codes);
    QVERIFY(!window.set().questions.isEmpty());
    EditorWindow reopened;
    // QFAIL inside a lambda only leaves the lambda; the test runs on but counts as failed. The set
    // must now open from its new source without a message.
    reopened.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    QVERIFY(reopened.openFolder(dir.path()));
    QCOMPARE(reopened.set().questions.size(), 3);
}

// Saves a new set into a folder that holds another one: declining changes nothing, and accepting
// moves on only after the old files are kept under «Прежние версии».
void SafetyTest::savingOverAnotherSetAsksFirstAndKeepsItsFiles() {
    QTemporaryDir dir;
    saveSet(dir.path(), threeQuestions(QStringLiteral("Оптика")));
    const QMap<QString, QByteArray> before = digests(dir.path());
    const QByteArray oldCodes = readAll(dir.filePath("Коды.txt"));
    const QByteArray oldSource = readAll(dir.filePath(kSourceFileName));

    EditorWindow window;
    window.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    window.show();
    window.addTypedQuestion();
    SetDraft mine = window.set();
    // The picture name the window gave its question is kept; the rest of the question is replaced.
    mine.questions[0] = typedQuestion(mine.questions[0].picture, QStringLiteral("Масса?"), 4);
    window.applySet(mine, 0);
    QString asked;
    answerBox(false, &asked);
    QVERIFY(!window.saveTo(dir.path()));
    QVERIFY2(
        asked.contains(QStringLiteral("«Оптика»")) && asked.contains(QStringLiteral("3 вопроса")),
        qPrintable(asked));
    QCOMPARE(digests(dir.path()), before);
    // A declined save leaves the work marked as unsaved.
    QVERIFY(!window.undoStack().isClean());

    answerBox(true);
    QVERIFY(window.saveTo(dir.path()));
    // The old set had three questions; a count of 1 shows that none of them is still listed.
    QCOMPARE(trainerReads(dir.path()).second, 1);
    const QStringList versions =
        QDir(dir.filePath("Прежние версии")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Of the two attempts so far only the accepted one may make a version folder.
    QCOMPARE(versions.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d-\\d\\d-\\d\\d$"))
                 .match(versions[0])
                 .hasMatch(),
             qPrintable(versions[0]));
    const QDir kept(dir.filePath("Прежние версии/" + versions[0]));
    QCOMPARE(readAll(kept.filePath("Коды.txt")), oldCodes);
    QCOMPARE(readAll(kept.filePath(kSourceFileName)), oldSource);
    QVERIFY(QFileInfo::exists(kept.filePath("q01.png")));
    // Into the folder it now holds: saved without a question.
    mine.title = QStringLiteral("Механика");
    // No click is arranged for this save, so a question box would leave the test waiting.
    window.applySet(mine, 0);
    QVERIFY(window.save());
    QCOMPARE(trainerReads(dir.path()).first, QStringLiteral("Механика"));
}

// An imported set has no separate original: q5.png is both the teacher's picture and the file the
// trainer reads. Once the picture is drawn anew on save, the original has to live on elsewhere.
void SafetyTest::wholePictureKeepsTheImportedOriginal() {
    QTemporaryDir dir;
    const QByteArray original = encoded(testImage(800, 300), "PNG");
    writeAll(dir.filePath("q5.png"), original);
    // A set as the trainer reads it, with no source file beside it: a title line and then one line
    // for each picture with its right answer.
    writeAll(dir.filePath("Коды.txt"), "\"Рисунки\"\r\nq5.png,2\r\n");
    EditorWindow window;
    window.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    window.show();
    QVERIFY(window.openFolder(dir.path()));
    window.selectQuestion(0);
    QTest::mouseClick(buttonWithText(window, QStringLiteral("Вся картинка")), Qt::LeftButton);
    QVERIFY(window.save());
    QCOMPARE(readAll(dir.filePath("исходники/q5.png")), original);
    // The original is 800 wide, so a width of 649 shows that q5.png is now the drawn picture and
    // no longer the imported file.
    QCOMPARE(QImage(dir.filePath("q5.png")).width(), 649);  // the picture made from it
    QStringList keptCopies;
    // Searches by file name below any version folder, because the folder's own name is not known
    // beforehand.
    QDirIterator it(dir.filePath("Прежние версии"), {QStringLiteral("q5.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        keptCopies << it.next();
    }
    QCOMPARE(keptCopies.size(), 1);
    QCOMPARE(readAll(keptCopies[0]), original);
    EditorWindow reopened;
    QVERIFY(reopened.openFolder(dir.path()));
    // The reopened set must take its image from the kept original; taking the 649 wide picture
    // would lose detail with every save.
    QCOMPARE(reopened.set().questions[0].imageBytes, original);
    // Saving again makes the same picture from the kept original.
    const QByteArray picture = readAll(dir.filePath("q5.png"));
    // The folder is the one this window opened, so no question is expected and no click is
    // arranged.
    QVERIFY(reopened.saveTo(dir.path()));
    QCOMPARE(readAll(dir.filePath("q5.png")), picture);
}

// Options too long for the picture must be reported as a blocking problem by the window and
// refused by --build, before anything is written.
void SafetyTest::cutOptionsAreAnErrorAndBuildRefusesThem() {
    QTemporaryDir dir;
    SetDraft set = threeQuestions(QStringLiteral("Длинный"));
    // 29 characters repeated 40 times make 1160 for each of the four options.
    const QString longText = QStringLiteral("очень длинный вариант ответа ").repeated(40);
    set.questions[1].options = {longText, longText, longText, longText};
    EditorWindow window;
    window.show();
    for (const QuestionDraft& q : set.questions) {
        window.addTypedQuestion();
        SetDraft after = window.set();
        // The window first adds a question of its own, which is then overwritten with the prepared
        // one, so that the live check sees each change as it would while editing.
        after.questions.last() = q;
        window.applySet(after, window.current());
    }
    const QStringList problems = listed(window);
    bool found = false;
    for (const ListedProblem& p : window.report().problems) {
        // question counts from 0 here, so 1 is the second question, which the child's message
        // below calls «Вопрос 2».
        found = found || (p.question == 1 && p.blocking && p.text.contains("не помещаются"));
    }
    QVERIFY2(found, qPrintable(problems.join(u'\n')));
    QVERIFY(!problems.join(u'\n').contains(QStringLiteral("Ошибок не найдено")));
    writeFiles(dir.path(), sourceFiles(set));
    const Run run = build(dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("Вопрос 2")) &&
                 run.errors.contains(QStringLiteral("не помещаются")),
             qPrintable(run.errors));
    // A missing «Коды.txt» shows that the refusal came before the set was written.
    QVERIFY(!QFileInfo::exists(dir.filePath("Коды.txt")));
}

// Each row puts one path into one field of the source and names the words the refusal must
// contain. VICTIM stands for a folder that exists only once the test runs, and is replaced there.
void SafetyTest::aSourceNamingPathsOutsideIsRefused_data() {
    QTest::addColumn<QString>("field");  // picture, image or figure
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("absolute picture") << "picture"
                                      << "VICTIM/.bashrc"
                                      << "полный путь";
    QTest::newRow("absolute image") << "image"
                                    << "VICTIM/id_rsa"
                                    << "полный путь";
    QTest::newRow("two folders up") << "picture"
                                    << "../../x/typed.png"
                                    << "«..»";
    // The name stays inside the folder, but the built picture would overwrite the very source it
    // is made from.
    QTest::newRow("the source") << "picture"
                                << "Набор.testolet.json"
                                << "служебного";
    QTest::newRow("the journal") << "picture"
                                 << "Результаты.txt"
                                 << "«Результаты.txt»";
    // The picture name itself is free. The typed question also gets a description with the same
    // stem and .txt, so «Результаты.png» would put one on «Результаты.txt».
    QTest::newRow("a description onto the journal")
        << "picture"
        << "Результаты.png"
        << "описание картинки «Результаты.png» — «Результаты.txt»";
    // The path is relative and has no «..» in it; it leads out only because its first part is a
    // link.
    QTest::newRow("a picture through a link") << "picture"
                                              << "наружу/q01.png"
                                              << "ссылка «наружу»";
    QTest::newRow("an image through a link") << "image"
                                             << "наружу/id_rsa"
                                             << "ссылка «наружу»";
    QTest::newRow("a figure through a link") << "figure"
                                             << "наружу/id_rsa"
                                             << "ссылка «наружу»";
}

// Builds a good source, swaps one path for the row's and expects both the window and --build to
// refuse it, with the set folder and the outside folder unchanged.
void SafetyTest::aSourceNamingPathsOutsideIsRefused() {
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir victim;
    writeAll(victim.filePath(".bashrc"), "export PATH\n");
    writeAll(victim.filePath("id_rsa"), "PRIVATE KEY\n");
    QTemporaryDir dir;
    // Gives the rows that start with «наружу» a link that really leads to an existing file, so a
    // refusal can't come from the file being missing.
    QFile::link(victim.path(), dir.filePath("наружу"));
    name.replace(QStringLiteral("VICTIM"), victim.path());
    SetDraft set = threeQuestions(QStringLiteral("Чужие пути"));
    QuestionDraft pictureQuestion;
    pictureQuestion.kind = QuestionKind::Picture;
    pictureQuestion.picture = QStringLiteral("q04.png");
    pictureQuestion.imageFile = QStringLiteral("исходники/q04.png");
    pictureQuestion.imageBytes = encoded(testImage(300, 200), "PNG");
    pictureQuestion.right = 4;
    // Typed questions here have no image field, so the rows for "image" need this fourth question.
    set.questions << pictureQuestion;
    writeFiles(dir.path(), sourceFiles(set));
    QByteArray json = readAll(dir.filePath(kSourceFileName));
    const QByteArray quoted = name.toUtf8();  // no quote or backslash in these names
    // The path goes in by replacing text in a source that was valid, which leaves it as the only
    // reason for a refusal.
    if (field == u"picture") {
        json.replace("\"q02.png\"", "\"" + quoted + "\"");
    } else if (field == u"image") {
        json.replace("\"исходники/q04.png\"", "\"" + quoted + "\"");
    } else {
        // Question 2 has no figure, so the whole field is inserted before its text.
        json.replace("\"text\": \"Перемещение?\"",
                     "\"figure\": {\"file\": \"" + quoted + "\"}, \"text\": \"Перемещение?\"");
    }
    writeAll(dir.filePath(kSourceFileName), json);
    const QMap<QString, QByteArray> victimBefore = digests(victim.path());
    const QMap<QString, QByteArray> folderBefore = digests(dir.path());

    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    QVERIFY(!window.openFolder(dir.path()));
    QCOMPARE(messages.size(), 1);
    // The image belongs to the fourth question; picture and figure are changed in the second.
    const int question = field == u"image" ? 4 : 2;
    QVERIFY2(messages[0].contains(QStringLiteral("у вопроса %1").arg(question)) &&
                 messages[0].contains(reason),
             qPrintable(messages[0]));
    // Only the first 79 characters are looked for, so a message that shortens a long path still
    // passes.
    QVERIFY2(messages[0].contains(name.left(79)), qPrintable(messages[0]));

    const Run run = build(dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(reason), qPrintable(run.errors));
    QCOMPARE(digests(victim.path()), victimBefore);
    QCOMPARE(digests(dir.path()), folderBefore);
}

void SafetyTest::linksInPlaceOfTheSetsFilesAreReplacedNotWrittenThrough() {
    QTemporaryDir victim;
    writeAll(victim.filePath("notes.txt"), "keep me\n");
    QTemporaryDir dir;
    writeFiles(dir.path(), sourceFiles(threeQuestions(QStringLiteral("Ссылки"))));
    // One output of each sort: the list of answers, a description and a picture.
    for (const char* name : {"Коды.txt", "q01.txt", "q03.png"}) {
        QVERIFY(QFile::link(victim.filePath("notes.txt"), dir.filePath(name)));
    }
    const QMap<QString, QByteArray> victimBefore = digests(victim.path());
    const Run run = build(dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QCOMPARE(digests(victim.path()), victimBefore);
    QVERIFY(!QFileInfo(dir.filePath("Коды.txt")).isSymLink());
    // The trainer must also be able to read the result, so the links were replaced with proper
    // contents and not just removed.
    QCOMPARE(trainerReads(dir.path()), std::pair(QStringLiteral("Ссылки"), 3));
    for (const char* name : {"q01.txt", "q03.png"}) {
        QVERIFY(!QFileInfo(dir.filePath(name)).isSymLink());
    }
    // Reading the width needs a real picture; the text of notes.txt would not load as an image.
    QCOMPARE(QImage(dir.filePath("q03.png")).width(), 649);
}

// Opening a FIFO for reading normally blocks until someone opens it for writing, and here nobody
// does. The file's type therefore has to be checked before it is read, for an image and for the
// source alike.
void SafetyTest::specialFilesAreRefusedWithoutWaiting() {
    QTemporaryDir dir;
    SetDraft set = threeQuestions(QStringLiteral("Каналы"));
    QuestionDraft pictureQuestion;
    pictureQuestion.kind = QuestionKind::Picture;
    pictureQuestion.picture = QStringLiteral("q04.png");
    pictureQuestion.imageFile = QStringLiteral("исходники/q04.png");
    pictureQuestion.imageBytes = encoded(testImage(300, 200), "PNG");
    pictureQuestion.right = 4;
    set.questions << pictureQuestion;
    writeFiles(dir.path(), sourceFiles(set));
    // mkfifo fails on a name that exists, so the regular file has to go first.
    QFile::remove(dir.filePath("исходники/q04.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("исходники/q04.png")).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    {  // an image that is a FIFO: the set opens, the question says why it has no picture
        EditorWindow window;
        QStringList messages;
        window.setMessageSink([&](const QString& m) { messages << m; });
        QVERIFY(window.openFolder(dir.path()));
        QVERIFY2(messages.join(u'\n').contains(QStringLiteral("не обычный файл")),
                 qPrintable(messages.join(u'\n')));
        // Index 3 is the fourth question, whose image is the FIFO; the set opens with its bytes
        // left empty.
        QVERIFY(window.set().questions[3].imageBytes.isEmpty());
    }
    const Run run = build(dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("не обычный файл")), qPrintable(run.errors));
    // The source itself a FIFO.
    QFile::remove(dir.filePath(kSourceFileName));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(kSourceFileName)).constData(), 0600), 0);
    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    QVERIFY(!window.openFolder(dir.path()));
    QVERIFY2(messages.join(u'\n').contains(QStringLiteral("не обычный файл")),
             qPrintable(messages.join(u'\n')));
    // Covers both windows and the child run between them. It is shorter than the 60 seconds
    // build() allows, so a child that hung would fail here too.
    QVERIFY(clock.elapsed() < 30000);
}

// Puts markup into a question kind, a title and a file name, and checks that the box, the labels,
// the list and the title field show it letter for letter.
void SafetyTest::textFromFilesIsShownAsItStands() {
    QTemporaryDir dir;
    // The trap for rich text: a box that read the tag below as markup would try to load this FIFO
    // as an image and wait on it.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    writeFiles(dir.path(), sourceFiles(threeQuestions(QStringLiteral("<b>Жирный</b>"))));
    QByteArray json = readAll(dir.filePath(kSourceFileName));
    // No question kind has this name, so the error message has to quote it. The quotes belong to
    // the JSON and replace those around "typed".
    const QByteArray kind = "\"<img src=" + QFile::encodeName(dir.filePath("fifo")) + ">\"";
    json.replace("\"typed\"", kind);
    writeAll(dir.filePath(kSourceFileName), json);
    EditorWindow window;
    window.show();
    QString shown;
    answerBox(true, &shown);  // the real box, as plain text: it returns
    QVERIFY(!window.openFolder(dir.path()));
    // Cuts off the first and last byte, the JSON quotes, as the message shows the bare value.
    QVERIFY2(shown.contains(QString::fromUtf8(kind.mid(1, kind.size() - 2))), qPrintable(shown));
    // A damaged image whose name is markup: the preview's warning and the problem list show it
    // as it stands.
    const QString markup = QStringLiteral("исходники/<b>жирно</b> &amp; <img src=q.png>.png");
    SetDraft set = threeQuestions(QStringLiteral("<b>Жирный</b>"));
    QuestionDraft pictureQuestion;
    pictureQuestion.kind = QuestionKind::Picture;
    pictureQuestion.picture = QStringLiteral("q04.png");
    // The slash in </b> also makes this a nested path, so part of the markup is the name of a
    // folder.
    pictureQuestion.imageFile = markup;
    // Bytes that no image reader accepts, so the question opens with a warning instead of a
    // picture.
    pictureQuestion.imageBytes = "not a picture";
    pictureQuestion.right = 4;
    set.questions << pictureQuestion;
    QTemporaryDir other;
    writeFiles(other.path(), sourceFiles(set));
    EditorWindow opened;
    opened.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    opened.resize(1200, 800);
    opened.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opened));
    QVERIFY(opened.openFolder(other.path()));
    opened.selectQuestion(3);
    // Called for its wait alone: the warning and the list are filled once the check has run.
    listed(opened);
    auto* warnings = opened.findChild<QLabel*>(QStringLiteral("warnings"));
    // mid(10) drops «исходники/», nine letters and the slash, so the test asks only for the part
    // with the markup.
    QVERIFY2(warnings->text().contains(markup.mid(10)), qPrintable(warnings->text()));
    QVERIFY(rendersAsPlainText(*warnings));
    QCOMPARE(opened.findChild<QLabel*>(QStringLiteral("information"))->textFormat(), Qt::PlainText);
    auto* problems = opened.findChild<QListWidget*>(QStringLiteral("problemList"));
    bool inList = false;
    for (int i = 0; i < problems->count(); ++i) {
        inList = inList || problems->item(i)->text().contains(markup.mid(10));
    }
    QVERIFY(inList);
    QCOMPARE(opened.findChild<QLineEdit*>(QStringLiteral("titleField"))->text(),
             QStringLiteral("<b>Жирный</b>"));
}

// Two separate faults, too many questions and a straight quote in the title, must appear together,
// so that the teacher doesn't meet the second only after mending the first.
void SafetyTest::theCheckListsEveryBlockingProblemAtOnce() {
    QTemporaryDir dir;
    SetDraft set = threeQuestions(QStringLiteral("Закон \"Ома\""));
    // Adds 98 questions to the three, which makes 101. Names are padded to three digits: i = 3
    // gives q004.png and i = 100 gives q101.png. The answers run through 1 to 4, so they are all
    // in range.
    for (int i = 3; i < 101; ++i) {
        set.questions << typedQuestion(QStringLiteral("q%1.png").arg(i + 1, 3, 10, QChar(u'0')),
                                       QStringLiteral("Вопрос %1").arg(i + 1), i % 4 + 1);
    }
    writeFiles(dir.path(), sourceFiles(set));
    EditorWindow window;
    window.setMessageSink([](const QString&) {});
    QVERIFY(window.openFolder(dir.path()));
    const QString problems = listed(window).join(u'\n');
    QVERIFY2(problems.contains(QStringLiteral("101 вопрос")), qPrintable(problems));
    QVERIFY2(problems.contains(QStringLiteral("двойная кавычка")), qPrintable(problems));
    int blocking = 0;
    for (const ListedProblem& p : window.report().problems) {
        blocking += p.blocking ? 1 : 0;
    }
    // Exactly two: the count shows that the 101 questions themselves add no blocking problem.
    QCOMPARE(blocking, 2);
    QVERIFY(!window.save());  // what the list says blocks saving does block it
}

// Takes a title from the keyboard through the saved set to the trainer, with a letter that
// Windows-1251 lacks.
void SafetyTest::titlesTakeGuillemetsAndLettersBeyondWindows1251() {
    QTemporaryDir dir;
    EditorWindow window;
    window.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    window.show();
    auto* title = window.findChild<QLineEdit*>(QStringLiteral("titleField"));
    title->setFocus();
    title->selectAll();
    // Typed key by key, because turning straight quotes into guillemets is what the field does
    // with input.
    typeText(title, QStringLiteral("Закон \"Ома\" и λ"));
    QCOMPARE(title->text(), QStringLiteral("Закон «Ома» и λ"));
    QCOMPARE(window.set().title, QStringLiteral("Закон «Ома» и λ"));
    QCOMPARE(title->maxLength(), kLongestTitle);
    window.addTypedQuestion();
    SetDraft after = window.set();
    after.questions[0] = typedQuestion(after.questions[0].picture, QStringLiteral("Длина?"), 2);
    window.applySet(after, 0);
    const QString problems = listed(window).join(u'\n');
    QVERIFY2(!problems.contains(QStringLiteral("Windows-1251")), qPrintable(problems));
    QVERIFY(window.saveTo(dir.path()));
    // The three bytes are the UTF-8 byte order mark; «λ» has no place in Windows-1251, so the file
    // can't be written in that encoding.
    QVERIFY(readAll(dir.filePath("Коды.txt")).startsWith("\xEF\xBB\xBF"));
    QCOMPARE(trainerReads(dir.path()), std::pair(QStringLiteral("Закон «Ома» и λ"), 1));
    // A title past the limit in a source is refused with its length.
    QByteArray json = readAll(dir.filePath(kSourceFileName));
    // 1001 letters take 2002 bytes in UTF-8, so the length in the message shows that characters
    // are counted and not bytes.
    json.replace("Закон «Ома» и λ", QString(1001, u'ж').toUtf8());
    writeAll(dir.filePath(kSourceFileName), json);
    const Run run = build(dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("1001 символов")), qPrintable(run.errors));
}

// A lost figure costs only its own question: the set opens with all three, the loss is told and
// listed as blocking, and --build refuses until it is settled.
void SafetyTest::oneMissingFigureLeavesTheSetOpen() {
    QTemporaryDir dir;
    SetDraft set = threeQuestions(QStringLiteral("Рисунки"));
    set.questions[1].figureFile = QStringLiteral("исходники/q02-рисунок.png");
    set.questions[1].figureBytes = encoded(testImage(120, 90), "PNG");
    writeFiles(dir.path(), sourceFiles(set));
    // The source still names the figure; only the file is gone.
    QVERIFY(QFile::remove(dir.filePath("исходники/q02-рисунок.png")));
    EditorWindow window;
    QStringList messages;
    window.setMessageSink([&](const QString& m) { messages << m; });
    QVERIFY(window.openFolder(dir.path()));
    QCOMPARE(window.set().questions.size(), 3);
    QVERIFY2(messages.join(u'\n').contains(QStringLiteral("q02-рисунок.png")),
             qPrintable(messages.join(u'\n')));
    bool listedFigure = false;
    // Called for its wait, so that report() below already knows of the missing file.
    listed(window);
    for (const ListedProblem& p : window.report().problems) {
        listedFigure = listedFigure || (p.question == 1 && p.blocking &&
                                        p.text.contains(QStringLiteral("q02-рисунок.png")));
    }
    QVERIFY(listedFigure);
    const Run run = build(dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("q02-рисунок.png")), qPrintable(run.errors));
}

// An old list may hold a title with a comma and no quotes around it. Splitting that line at the
// comma would give «Оптика» and lose «часть 2», so the window asks and shows the whole line as the
// title.
void SafetyTest::anUnquotedCommaInAnOldTitleIsTakenWhole() {
    QTemporaryDir dir;
    writeAll(dir.filePath("q1.png"), encoded(testImage(300, 200), "PNG"));
    writeAll(dir.filePath("q2.png"), encoded(testImage(300, 200, Qt::red), "PNG"));
    // Encoded as Windows-1251, unlike the UTF-8 of this test's own text, so that the import also
    // has to recognise the old encoding.
    writeAll(dir.filePath("Коды.txt"),
             QByteArray::fromStdString(
                 quiz::encodeWindows1251("Оптика, часть 2\r\nq1.png,3\r\nq2.png,1\r\n").bytes));
    EditorWindow window;
    window.setMessageSink([](const QString& m) { QFAIL(qPrintable(m)); });
    window.show();
    QString asked;
    answerBox(true, &asked);
    QVERIFY(window.openFolder(dir.path()));
    QVERIFY2(asked.contains(QStringLiteral("«Оптика, часть 2»")), qPrintable(asked));
    QCOMPARE(window.set().title, QStringLiteral("Оптика, часть 2"));
    QCOMPARE(window.set().questions.size(), 2);
    QCOMPARE(window.set().questions[0].right, 3);
    QVERIFY(window.save());
    // After the save the trainer itself must read the title whole, so the comma has to be written
    // in a form it does not split at.
    QCOMPARE(trainerReads(dir.path()), std::pair(QStringLiteral("Оптика, часть 2"), 2));
}

QTEST_MAIN(SafetyTest)
#include "safety_test.moc"
