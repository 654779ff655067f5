// The trainer's start: which set it opens, the start dialog and folder chooser that take over when
// there is none, the demo copy, the remembered last set and Qt's own texts in Russian.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

#include "modal_waiter.h"
#include "qt_bridge/qt_path.h"
#include "temp_folder.h"
#include "window/control_names.h"
#include "window/demo_set.h"
#include "window/remembered_set.h"
#include "window/russian_qt_texts.h"
#include "window/set_opening.h"
#include "window/start.h"
#include "window/start_dialog.h"
#include "window/trainer_window.h"

using namespace testolet;
using namespace testolet::testing;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so the file is flushed and closed before the function returns and the
// next line of a test can read it. Binary mode keeps each "\r\n" as written. Parent folders are
// made on the way, which lets a test name a file in a folder that does not exist yet.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Takes every byte unchanged, so line ends take part in the comparison. A file that cannot be
// opened gives an empty string, which then differs from the expected text.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A question file of one question (UTF-8, which the trainer reads as well as Windows-1251).
std::string questionFile(const std::string& title, int rightAnswer = 1) {
    return "\"" + title + "\"\r\nq1.png," + std::to_string(rightAnswer) + "\r\n";
}

// Every set has its own title, so the title on screen tells which folder the window was opened on.
// The label must exist: its pointer is used unchecked.
QString titleOf(const TrainerWindow& window) {
    return window.findChild<QLabel*>(controls::titleLabel)->text();
}

// Folders named by their role in a start: sets that load, a broken one, an empty folder, a
// missing one, a plain file, the installed demo set and the place of its copy.
class StartFolders {
  public:
    // Builds the whole tree afresh for each object, so a test may change or break a set without
    // touching the next one. "missing" and "demo" are left unmade on purpose.
    StartFolders() {
        writeSet("argument", "Аргумент");
        writeSet("current", "Текущая");
        writeSet("remembered", "Запомненная");
        writeSet("chosen", "Выбранная");
        writeSet("installed", "Демо");
        // Only the installed set gets a picture file, so that the demo test can see that the copy
        // holds more than the question file.
        writeFile(path("installed") / "q1.png", "picture");
        // The answer number 7 is what makes this set fail to load, and it comes back in the text
        // of kBrokenSet.
        writeFile(path("broken") / "Коды.txt", questionFile("Сломанный", 7));
        fs::create_directories(path("empty"));
        writeFile(path("file"), "not a folder");
    }

    const fs::path& root() const { return root_.path(); }
    // "missing" is never made; "demo" is where the demo copy goes.
    fs::path path(const QString& role) const {
        // The copy lies two levels down, and its parent "data" is not made here either, so whoever
        // makes the copy has to create both.
        if (role == "demo") {
            return root() / "data" / "demo";
        }
        // The space and the Cyrillic letters in each folder name also take every path through the
        // conversions between QString and fs::path.
        return root() / ("Набор " + role.toStdString());  // as teachers name them
    }
    // A message as a person reads it, the roles in braces replaced by their paths.
    QString expanded(QString text) const {
        // Each pass replaces every occurrence of the first role found, then searches again until
        // no braces are left. "папки «{missing}» нет" becomes the same words around the full path
        // of "Набор missing". The expected texts can thus be constants although the temporary root
        // differs from run to run.
        static const QRegularExpression role(QStringLiteral("\\{(\\w+)\\}"));
        for (auto match = role.match(text); match.hasMatch(); match = role.match(text)) {
            text.replace(match.captured(0), QString::fromStdString(path(match.captured(1))));
        }
        return text;
    }
    void writeSet(const QString& role, const std::string& title) const {
        writeFile(path(role) / "Коды.txt", questionFile(title));
    }

  private:
    testing::TempFolder root_{"testolet-start"};
};

// The start dialog and the folder chooser played from a script: "exit", "demo", "folder ROLE",
// "folder cancel". Records what the dialog showed and where the chooser started.
class ScriptedStart : public StartPrompt {
  public:
    // Keeps a reference to the folders, so they must outlive the prompt; the tests declare them
    // first.
    ScriptedStart(const StartFolders& folders, QStringList script)
        : folders_(folders), script_(std::move(script)) {}

    QStringList reasons;
    std::vector<fs::path> chooserStarts;

    StartChoice ask(const std::string& reason) override {
        reasons << QString::fromStdString(reason);
        // Without this throw, a start that keeps asking would have no scripted way out. The reason
        // is put in the error to show what led to the extra dialog.
        if (script_.isEmpty()) {
            throw std::runtime_error("the start dialog opened once more than scripted: " + reason);
        }
        const QString step = script_.takeFirst();
        if (step == "exit") {
            return StartChoice::Exit;
        }
        if (step == "demo") {
            return StartChoice::DemoSet;
        }
        // "folder broken" leaves "broken" here for the chooseFolder call that follows, so ask must
        // come before chooseFolder.
        chosen_ = step.section(' ', 1);
        return StartChoice::OpenFolder;
    }

    std::optional<fs::path> chooseFolder(const fs::path& from) override {
        // Recorded before the cancel check, so a cancelled chooser counts as an opening too.
        chooserStarts.push_back(from);
        if (chosen_ == "cancel") {
            return std::nullopt;
        }
        return folders_.path(chosen_);
    }

    // Steps left over mean that the start ended sooner than the script expected.
    bool finished() const { return script_.isEmpty(); }

  private:
    const StartFolders& folders_;
    QStringList script_;
    QString chosen_;
};

// The braces are filled in by StartFolders::expanded. Both constants are looked for inside the
// shown reason, so it may hold more words around them.
const QString kNoSetIn = QStringLiteral("в папке «{empty}» нет файла вопросов «Коды.txt»");
const QString kBrokenSet =
    QStringLiteral("«Коды.txt», строка 2: у вопроса 1 номер верного ответа «7»");

}  // namespace

// Most tests work on the start's parts with their own StartFolders and a settings file inside
// them. The last two run the whole program through startTrainer and read the program's own
// settings, which initTestCase has moved into home_.
class StartTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void firstSetThatLoadsOpens_data();
    void firstSetThatLoadsOpens();
    void demoCopyIsMadeOnceAndReused();
    void settingsAreWrittenOnlyWhenTheSetChanges();
    void startDialogShowsWhyAndReturnsTheChoice_data();
    void startDialogShowsWhyAndReturnsTheChoice();
    void startDialogComesBackWithTheNextReason();
    void folderChooserIsQtsOwnAndRussian();
    void nameFieldContextMenuIsRussian();
    // Qt Test runs the slots in the order declared here, and this one must stay before the next:
    // it checks that no last set is stored, while the next one stores it in the same settings.
    void programWithoutASetShowsTheStartDialogAndExitsNonZero();
    void programOpensCentredRemembersTheSetAndEndsWithItsWindow();

  private:
    // One folder for the whole run, unlike StartFolders, so what one test leaves in the program's
    // settings is there for the tests after it.
    testing::TempFolder home_{"testolet-home"};
};

// Runs before the other slots, so the paths are redirected before a test opens the program's
// settings and the Russian texts are in place before any menu or chooser is built. A failure here
// makes Qt Test skip all the tests.
void StartTest::initTestCase() {
    // The whole program keeps its settings and the demo copy here, not in the user's home.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home_.path() / "config"));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home_.path() / "data"));
    QVERIFY(installRussianQtTexts());
}

void StartTest::firstSetThatLoadsOpens_data() {
    // In the text columns an empty string stands for "none". The other texts are roles of
    // StartFolders, apart from the one argument with a slash, which is a real relative path.
    QTest::addColumn<QString>(
        "argument");                       // a role, a path relative to the current folder, or none
    QTest::addColumn<QString>("current");  // the role of the working folder
    QTest::addColumn<QString>("remembered");  // the role remembered from before, or none
    QTest::addColumn<bool>("demoInstalled");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("opened");       // the title of the set the window opened on, or none
    QTest::addColumn<QStringList>("reasons");  // what the start dialog showed, each time
    QTest::addColumn<QStringList>("chooserStarts");
    QTest::addColumn<QString>("rememberedAfter");

    const QStringList none;
    // All three places hold a set that loads, each with a different title, so only the order of
    // preference decides which one opens.
    QTest::newRow("argument opens before the current and remembered sets")
        << "argument"
        << "current"
        << "remembered" << true << none << "Аргумент" << none << none << "argument";
    // From "Набор empty" the path goes up one level and into "Набор argument". The remembered path
    // must equal the plain path of that folder, so the ".." and the closing slash may not survive
    // into the settings.
    QTest::newRow("argument relative to the current folder")
        << "../Набор argument/"
        << "empty"
        << "" << true << none << "Аргумент" << none << none << "argument";
    // A folder named outright is not silently replaced by another set, though both others would
    // load. Exit then leaves the remembered folder as it was.
    QTest::newRow("missing argument: its reason, not the remembered set")
        << "missing"
        << "current"
        << "remembered" << true << QStringList{"exit"} << ""
        << QStringList{"Тест не загружен: папки «{missing}» нет."} << none << "remembered";
    QTest::newRow("argument is a file")
        << "file"
        << "current"
        << "" << true << QStringList{"exit"} << "" << QStringList{"«{file}» — это файл, а не папка"}
        << none << "";
    // The last column is the role of the copy, not "installed": the folder remembered is the one
    // the window works in.
    QTest::newRow("broken argument, then the demo set")
        << "broken"
        << "current"
        << "remembered" << true << QStringList{"demo"} << "Демо" << QStringList{kBrokenSet} << none
        << "demo";
    QTest::newRow("current set opens before the remembered one")
        << ""
        << "current"
        << "remembered" << true << none << "Текущая" << none << none << "current";
    // Differs from the next row in one thing: this folder has a question file that cannot be read
    // as a set, so its error is shown. A folder with no question file is passed over in favour of
    // the remembered set.
    QTest::newRow("broken current set: its message, not the remembered set")
        << ""
        << "broken"
        << "remembered" << true << QStringList{"exit"} << "" << QStringList{kBrokenSet} << none
        << "remembered";
    QTest::newRow("remembered set when the current folder holds none")
        << ""
        << "empty"
        << "remembered" << true << none << "Запомненная" << none << none << "remembered";
    // The chooser is given the remembered path even though that folder no longer exists, not the
    // current folder.
    QTest::newRow("remembered folder gone: the chooser starts there")
        << ""
        << "empty"
        << "missing" << true << QStringList{"folder chosen"} << "Выбранная"
        << QStringList{"папки «{missing}» нет"} << QStringList{"missing"} << "chosen";
    // Exit does not clear the memory, so the broken folder is still remembered for the next start.
    QTest::newRow("remembered set broken") << ""
                                           << "empty"
                                           << "broken" << true << QStringList{"exit"} << ""
                                           << QStringList{kBrokenSet} << none << "broken";
    // Three dialogs but two choosers. Cancelling brings back the dialog with the same reason, the
    // broken folder replaces the reason with its own message, and the demo set ends the loop. Both
    // choosers start in "empty", since a cancelled one gives no new place to start from.
    QTest::newRow("no set: chooser cancelled, a broken folder, the demo set")
        << ""
        << "empty"
        << "" << true << QStringList{"folder cancel", "folder broken", "demo"} << "Демо"
        << QStringList{kNoSetIn, kNoSetIn, kBrokenSet} << QStringList{"empty", "empty"} << "demo";
    // The second chooser starts in "broken", the folder just picked, where the row above stayed in
    // "empty" after a cancel.
    QTest::newRow("no set: after a failed folder the chooser starts there")
        << ""
        << "empty"
        << "" << true << QStringList{"folder broken", "folder chosen"} << "Выбранная"
        << QStringList{kNoSetIn, kBrokenSet} << QStringList{"empty", "broken"} << "chosen";
    // The failed demo set does not end the start: its message becomes the reason of the next
    // dialog, where the script exits.
    QTest::newRow("no set, the demo set not installed")
        << ""
        << "empty"
        << "" << false << QStringList{"demo", "exit"} << ""
        << QStringList{kNoSetIn,
                       "Демонстрационный набор не найден: в папке «{missing}» нет файла вопросов"}
        << none << "";
    QTest::newRow("no set, exit at once: nothing remembered")
        << ""
        << "empty"
        << "" << true << QStringList{"exit"} << "" << QStringList{kNoSetIn} << none << "";
}

void StartTest::firstSetThatLoadsOpens() {
    QFETCH(QString, argument);
    QFETCH(QString, current);
    QFETCH(QString, remembered);
    QFETCH(bool, demoInstalled);
    QFETCH(QStringList, script);
    QFETCH(QString, opened);
    QFETCH(QStringList, reasons);
    QFETCH(QStringList, chooserStarts);
    QFETCH(QString, rememberedAfter);

    const StartFolders folders;
    QSettings settings(QString::fromStdString(folders.root() / "settings.ini"),
                       QSettings::IniFormat);
    RememberedSet memory(settings);
    if (!remembered.isEmpty()) {
        memory.remember(folders.path(remembered));
    }
    // "missing" is never made, so it serves as the place of a demo set that was not installed.
    const DemoSet demo(folders.path(demoInstalled ? "installed" : "missing"), folders.path("demo"));
    ScriptedStart prompt(folders, script);
    StartPlaces places{std::nullopt, folders.path(current)};
    if (!argument.isEmpty()) {
        // A slash marks a path to be passed on just as typed. Anything else is a role and becomes
        // an absolute path.
        places.argument =
            argument.contains('/') ? testolet::fsPath(argument) : folders.path(argument);
    }

    const std::unique_ptr<TrainerWindow> window = openFirstSet(places, prompt, memory, demo);

    // Exit gives no window, which is compared as an empty title against the empty "opened" column.
    QCOMPARE(window ? titleOf(*window) : QString(), opened);
    QVERIFY(prompt.finished());
    // The sizes are compared first, since a failed QCOMPARE leaves the function and so keeps the
    // indexes below in range.
    QCOMPARE(prompt.reasons.size(), reasons.size());
    for (qsizetype i = 0; i < reasons.size(); ++i) {
        QVERIFY2(prompt.reasons[i].contains(folders.expanded(reasons[i])),
                 qPrintable(prompt.reasons[i]));
    }
    QCOMPARE(prompt.chooserStarts.size(), std::size_t(chooserStarts.size()));
    for (qsizetype i = 0; i < chooserStarts.size(); ++i) {
        QCOMPARE(prompt.chooserStarts[std::size_t(i)], folders.path(chooserStarts[i]));
    }
    // Qt shares changes between QSettings objects on the same file within one process, so this
    // second object sees what was remembered without a sync in between.
    QSettings reread(settings.fileName(), QSettings::IniFormat);
    const auto after = RememberedSet(reread).folder();
    // An empty path on both sides stands for nothing remembered.
    QCOMPARE(after.value_or(fs::path()),
             rememberedAfter.isEmpty() ? fs::path() : folders.path(rememberedAfter));
}

// Each start remembers its set: a start on the same set as before leaves the file untouched.
void StartTest::settingsAreWrittenOnlyWhenTheSetChanges() {
    const StartFolders folders;
    const QString file = QString::fromStdString(folders.root() / "settings.ini");
    // The settings object lives only for this call, as in one run of the program. Its destructor
    // writes pending changes to the file, so the file's time can be checked as soon as the lambda
    // returns.
    const auto rememberAtStart = [&](const char* role) {
        QSettings settings(file, QSettings::IniFormat);
        RememberedSet(settings).remember(folders.path(role));
    };
    const auto lastWrite = [&] { return fs::last_write_time(testolet::fsPath(file)); };
    // An hour is far more than the step of any file time, so a rewrite cannot be mistaken for the
    // old time even when the test runs within one tick.
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);

    rememberAtStart("current");
    // Needs the file to exist, so it also fails if the first start wrote nothing. Setting the time
    // back makes a later write show.
    fs::last_write_time(testolet::fsPath(file), hourAgo);
    rememberAtStart("current");
    QCOMPARE(lastWrite(), hourAgo);

    // The counterpart of the check above: a different folder has to move the file's time forward.
    rememberAtStart("remembered");
    QVERIFY(lastWrite() > hourAgo);
    QSettings reread(file, QSettings::IniFormat);
    QCOMPARE(RememberedSet(reread).folder().value_or(fs::path()), folders.path("remembered"));
}

void StartTest::demoCopyIsMadeOnceAndReused() {
    const StartFolders folders;
    const fs::path copy = folders.path("demo");
    // A half-made copy from an earlier start lies beside the target. It must neither get into the
    // finished copy nor be left behind.
    writeFile(copy.parent_path() / "demo.part" / "Коды.txt", "left by an interrupted copy");
    const DemoSet demo(folders.path("installed"), copy);

    QCOMPARE(demo.prepared(), copy);
    QCOMPARE(readFile(copy / "Коды.txt"), questionFile("Демо"));
    QCOMPARE(readFile(copy / "q1.png"), std::string("picture"));
    QVERIFY(!fs::exists(copy.parent_path() / "demo.part"));

    // The pupil's journal and the teacher's change stay, whatever the installed set becomes.
    writeFile(copy / "Коды.txt", questionFile("Изменённый"));
    writeFile(copy / "Результаты.txt", "\"Иванов\"\r\n");
    // From here the installed title and the title in the copy differ, so the checks below can tell
    // which one was read.
    folders.writeSet("installed", "Демо, новая версия");
    QCOMPARE(demo.prepared(), copy);
    QCOMPARE(readFile(copy / "Коды.txt"), questionFile("Изменённый"));
    QCOMPARE(readFile(copy / "Результаты.txt"), std::string("\"Иванов\"\r\n"));

    // The same through a whole start: the empty current folder leads to the dialog, the script
    // picks the demo set, and the window must show the title changed in the copy.
    QSettings settings(QString::fromStdString(folders.root() / "settings.ini"),
                       QSettings::IniFormat);
    RememberedSet memory(settings);
    ScriptedStart prompt(folders, {"demo"});
    const auto window = openFirstSet({std::nullopt, folders.path("empty")}, prompt, memory, demo);
    QVERIFY(window);
    QCOMPARE(titleOf(*window), QStringLiteral("Изменённый"));
}

void StartTest::startDialogShowsWhyAndReturnsTheChoice_data() {
    // The first three rows hold object names of buttons. "Escape" and "close" are words the test
    // handles itself, and both must count as Exit.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("choice");
    QTest::newRow("open a folder") << "openFolderButton" << int(StartChoice::OpenFolder);
    QTest::newRow("demo set") << "demoSetButton" << int(StartChoice::DemoSet);
    QTest::newRow("exit") << "exitButton" << int(StartChoice::Exit);
    QTest::newRow("Escape") << "Escape" << int(StartChoice::Exit);
    QTest::newRow("close box") << "close" << int(StartChoice::Exit);
}

void StartTest::startDialogShowsWhyAndReturnsTheChoice() {
    QFETCH(QString, action);
    QFETCH(int, choice);
    // A value from the question file is shown as it is written, markup and all.
    const std::string reason = "Тест не загружен: в файле «Коды.txt», строка 2: «<b>7</b>».";
    QString title;
    QString shown;
    // Starts as a value other than the expected one, so Qt::PlainText can only have come from the
    // label.
    Qt::TextFormat format = Qt::AutoText;
    QStringList captions;
    // Set up before ask is called, because ask returns only once the dialog has its answer. The
    // callback therefore reads everything first and closes the dialog last.
    whenModalOpens([&](QWidget& dialog) {
        title = dialog.windowTitle();
        shown = dialog.findChild<QLabel*>("startReason")->text();
        format = dialog.findChild<QLabel*>("startReason")->textFormat();
        for (const char* name : {"openFolderButton", "demoSetButton", "exitButton"}) {
            captions << dialog.findChild<QPushButton*>(name)->text();
        }
        if (action == "Escape") {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else if (action == "close") {
            dialog.close();
        } else {
            QTest::mouseClick(dialog.findChild<QPushButton*>(action), Qt::LeftButton);
        }
    });
    StartDialogPrompt prompt;
    QCOMPARE(int(prompt.ask(reason)), choice);
    QCOMPARE(title, QStringLiteral("Тестолёт — набор вопросов"));
    QCOMPARE(shown, QString::fromStdString(reason));
    // With automatic detection the label could take "<b>7</b>" for markup and show a bold 7,
    // hiding what stands in the question file.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(captions,
             (QStringList{"Открыть папку с набором…", "Демонстрационный набор", "Выход"}));
}

void StartTest::startDialogComesBackWithTheNextReason() {
    // The pointers are kept only to be compared with each other, not to be used after the dialog
    // has closed.
    std::vector<QWidget*> dialogs;
    QStringList shown;
    // Makes one callback for each opening. The button name is captured by value, since it is a
    // parameter of a call that is over by the time the callback runs; the two lists outlive it and
    // are shared by reference.
    const auto readAndPress = [&](const char* button) {
        return [&dialogs, &shown, button](QWidget& dialog) {
            dialogs.push_back(&dialog);
            shown << dialog.findChild<QLabel*>("startReason")->text();
            QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        };
    };
    StartDialogPrompt prompt;
    whenModalOpens(readAndPress("openFolderButton"));
    QCOMPARE(prompt.ask("Первая причина."), StartChoice::OpenFolder);
    whenModalOpens(readAndPress("exitButton"));
    QCOMPARE(prompt.ask("Вторая причина."), StartChoice::Exit);
    QCOMPARE(shown, (QStringList{"Первая причина.", "Вторая причина."}));
    QCOMPARE(dialogs.size(), std::size_t(2));
    // One prompt object must show one and the same dialog again with a new text, not build a
    // second one.
    QCOMPARE(dialogs[0], dialogs[1]);
}

void StartTest::folderChooserIsQtsOwnAndRussian() {
    const StartFolders folders;
    QString startedIn;
    QStringList buttons;
    whenModalOpens([&](QWidget& widget) {
        // The cast to a reference throws if the modal widget is not a QFileDialog. A chooser drawn
        // by the desktop would not be such a widget, nor would it take its texts from Qt.
        auto& chooser = dynamic_cast<QFileDialog&>(widget);
        startedIn = chooser.directory().absolutePath();
        for (QPushButton* button :
             chooser.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>()) {
            buttons << button->text();
        }
        chooser.setDirectory(QString::fromStdString(folders.path("chosen")));
        // QFileDialog::accept is protected but public in QDialog. The call is virtual, so the file
        // dialog's own version still runs.
        static_cast<QDialog&>(chooser).accept();  // as its choose button does
    });
    StartDialogPrompt prompt;
    const auto chosen = prompt.chooseFolder(folders.path("current"));
    QCOMPARE(startedIn, QString::fromStdString(folders.path("current")));
    QCOMPARE(chosen.value_or(fs::path()), folders.path("chosen"));
    // Also keeps the loop below from passing on an empty list.
    QCOMPARE(buttons.size(), 2);
    for (const QString& button : buttons) {
        // "&" marks the shortcut letter. "Ё" and "ё" are listed by themselves because they lie
        // outside the ranges А-Я and а-я. One Latin letter is enough to fail.
        QVERIFY2(button.contains(QRegularExpression("^[&А-Яа-яЁё ]+$")), qPrintable(button));
    }
}

void StartTest::nameFieldContextMenuIsRussian() {
    const StartFolders folders;
    TrainerWindow window(folders.path("current"));
    // createStandardContextMenu hands the menu over to the caller, hence the unique_ptr. The menu
    // is only built and read, not opened.
    const std::unique_ptr<QMenu> menu(
        window.findChild<QLineEdit*>(controls::nameField)->createStandardContextMenu());
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // Text after the tab is the key shortcut, such as Ctrl+C, whose Latin letters would
            // fail the pattern.
            entries << action->text().section('\t', 0, 0);
        }
    }
    // An empty or nearly empty menu would otherwise pass the loop without proving anything.
    QVERIFY(entries.size() >= 5);
    for (const QString& entry : entries) {
        QVERIFY2(entry.contains(QRegularExpression("^[&А-Яа-яЁё ]+$")), qPrintable(entry));
    }
}

void StartTest::programWithoutASetShowsTheStartDialogAndExitsNonZero() {
    const StartFolders folders;
    QString dialogName;
    QString reason;
    bool windowVisible = false;
    whenModalOpens([&](QWidget& dialog) {
        dialogName = dialog.objectName();
        // If some other modal dialog opens, the label may be absent. The check avoids a crash and
        // leaves it to the comparison of dialogName to report it.
        if (auto* label = dialog.findChild<QLabel*>("startReason")) {
            reason = label->text();
        }
        // Looked at while the dialog is still open, since the question is whether a trainer window
        // shows behind it.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            windowVisible |= qobject_cast<TrainerWindow*>(top) && top->isVisible();
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    const QString empty = QString::fromStdString(folders.path("empty"));
    // The first item is the program's name, as in argv, and the second is the folder. Leaving by
    // Escape has to give exit code 1.
    QCOMPARE(startTrainer({"testolet", empty}), 1);
    QCOMPARE(dialogName, QStringLiteral("startDialog"));
    QVERIFY2(reason.contains("«" + empty + "» нет файла вопросов «Коды.txt»"), qPrintable(reason));
    QVERIFY(!windowVisible);
    // Holds only while no earlier test has stored a set in the program's settings.
    QVERIFY(!QSettings("testolet", "testolet").contains("lastSet/folder"));
}

void StartTest::programOpensCentredRemembersTheSetAndEndsWithItsWindow() {
    const StartFolders folders;
    QRect opened;
    QRect screen;
    QString title;
    // startTrainer returns only after its window has closed, so the look at the window has to be
    // queued beforehand and run from the program's event loop. Closing the window there is what
    // lets the call below return.
    QTimer::singleShot(50, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<TrainerWindow*>(top); window && window->isVisible()) {
                // Copied before the window closes, because the checks run after startTrainer has
                // returned. geometry() leaves out the frame, so it is the inner area that is
                // checked for size and centring.
                opened = window->geometry();
                screen = window->screen()->availableGeometry();
                title = titleOf(*window);
                window->close();
            }
        }
    });
    QCOMPARE(startTrainer({"testolet", QString::fromStdString(folders.path("current"))}), 0);
    QCOMPARE(title, QStringLiteral("Текущая"));
    QCOMPARE(opened.size(), QSize(724, 538));
    QCOMPARE(opened.center(), screen.center());
    // Opened by the same names as in the test above, and now the key must hold the folder given as
    // the argument.
    QCOMPARE(QSettings("testolet", "testolet").value("lastSet/folder").toString(),
             QString::fromStdString(folders.path("current")));
}

// Supplies main with a QApplication, which widgets need. The moc file is included after it because
// a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(StartTest)
#include "start_test.moc"
