// Faults from outside, met through the real window: broken pictures, a journal or folder that
// cannot be written, odd names and odd counts. Each gives a clear message or the right result,
// the test goes on, and the journal holds exactly its earlier lines plus those of graded tests.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "fixed_clock.h"
#include "question_folder.h"
#include "quiz/storage/file_limits.h"
#include "scripted_dialogs.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

// writeQuestionSet puts these two lines into the journal, and most expected journals start as a
// copy of them, so a lost, changed or reordered earlier line fails the comparison.
const std::vector<std::string> kEarlier = {
    "Раньше : вопросов - 2(верно -2) - оценка 5  (18.12.2024  8:00:00)",
    "Ещё раньше : вопросов - 1(верно -0) - оценка 2  (18.12.2024  8:05:00)"};

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// The journal's text as it should read: one quoted entry a line, inner quotes doubled.
std::string journalOf(const std::vector<std::string>& entries) {
    // A name typed as "Ваня" with its quotes opens its line with three quotes: one that opens the
    // entry, then the inner one doubled. Each entry ends in CR LF, the last one too.
    std::string text;
    for (const std::string& entry : entries) {
        text += '"';
        for (const char c : entry) {
            text += c == '"' ? "\"\"" : std::string(1, c);
        }
        text += "\"\r\n";
    }
    return text;
}

// The date and time are those of FixedClock's defaults, so a change there must be repeated here.
// Two spaces stand before the bracket.
std::string recordLine(const std::string& name, int given, int right, int grade) {
    return name + " : вопросов - " + std::to_string(given) + "(верно -" + std::to_string(right) +
           ") - оценка " + std::to_string(grade) + "  (19.12.2024  9:05:07)";
}

// Root writes into read-only files and folders; the unprivileged run covers these cases then.
bool permissionsHold(const QuestionFolder& folder) {
    // Makes a file, takes its write permission away and tries to append to it. The permissions
    // hold only if that open is refused.
    const QString probe = folder.file("probe");
    QFile(probe).open(QIODevice::WriteOnly);
    QFile::setPermissions(probe, QFileDevice::ReadOwner);
    QFile again(probe);
    const bool held = !again.open(QIODevice::Append);
    // Write access comes back before the removal, since some platforms refuse to delete a
    // read-only file.
    QFile::setPermissions(probe, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(probe);
    return held;
}

void makeReadOnly(const QString& path, bool readOnly) {
    // The execute bit is for folders: without it the files inside could not be reached at all, and
    // the tests need a folder that can be read but not written.
    const QFileDevice::Permissions read = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(path, readOnly ? read : read | QFileDevice::WriteOwner);
}

}  // namespace

// The tests share one order: write the files, open the window on them, register and answer, grade,
// then compare the whole journal. The files come first because the window is opened on a folder
// that is already complete. Each _data slot supplies the rows for the test of the same name.
class WindowFaultsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs init and cleanup around each data row, not once per test function, so no row
    // sees the files or recorded messages of another.
    void init();
    void cleanup();
    void brokenPicturesLeaveTheTestGoingOn_data();
    void brokenPicturesLeaveTheTestGoingOn();
    void aJournalThatCannotBeWrittenLosesNoEarlierLine_data();
    void aJournalThatCannotBeWrittenLosesNoEarlierLine();
    void aFolderWithoutWriteAccessStillOpensAndClearsNothing();
    void oddNamesReachTheJournalWhole_data();
    void oddNamesReachTheJournalWhole();
    void namesTheJournalCannotHoldAreRefusedBeforeTheTest_data();
    void namesTheJournalCannotHoldAreRefusedBeforeTheTest();
    void oddCountsGetTheirMessageOrTheirValue_data();
    void oddCountsGetTheirMessageOrTheirValue();
    void aQuestionFileNearItsCapOpensAsItsQuestions();

  private:
    // The questions (by default a.png to d.png, each answered right by button 1) and the
    // journal with its earlier lines.
    void writeQuestionSet(const std::vector<QuestionLine>& questions = {});
    // The reference points into form_ and is valid until cleanup destroys the window.
    TrainerWindow& openWindow();
    // Registers with the name and the typed count; answers count questions with button 1.
    void answerAll(const QString& name, const std::string& typed, int count);
    void grade();
    void expectJournal(const std::vector<std::string>& entries);

    // Members are destroyed in reverse order, so form_ goes before dialogs_, to which it holds a
    // plain pointer. Keep form_ last.
    std::unique_ptr<QuestionFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    FixedClock clock_;
    std::unique_ptr<TrainerWindow> form_;
};

void WindowFaultsTest::init() {
    folder_ = std::make_unique<QuestionFolder>();
    dialogs_ = std::make_unique<ScriptedDialogs>();
}

void WindowFaultsTest::cleanup() {
    // The window goes first, while its folder and dialogs still exist.
    form_.reset();
    // A failed check returns from the test before it gives write access back, and entries cannot
    // be removed from a read-only folder. So access is restored here whatever the test did.
    makeReadOnly(folder_->file(""), false);
    folder_.reset();
}

void WindowFaultsTest::writeQuestionSet(const std::vector<QuestionLine>& questions) {
    std::vector<QuestionLine> set = questions;
    // An empty list stands for the default set, so this helper cannot be used to write a set with
    // no questions.
    if (set.empty()) {
        for (int k = 1; k <= 4; ++k) {
            // k = 1 gives 'a' and k = 4 gives 'd'. The widths run from 61 to 64, so a picture on
            // screen can be recognised by its width.
            const QString picture = QStringLiteral("%1.png").arg(QChar('a' + k - 1));
            folder_->writePicture(picture, {60 + k, 30});
            set.push_back({picture.toStdString(), 1});
        }
    }
    folder_->writeQuestions("Неполадки", set);
    folder_->writeJournal(kEarlier);
}

TrainerWindow& WindowFaultsTest::openWindow() {
    form_ = std::make_unique<TrainerWindow>(folder_->path(), dialogs_.get(), clock_);
    // A window that is not exposed only leaves a warning in the log; the test goes on and its own
    // checks decide.
    if (!showWindow(*form_)) {
        qWarning("the window was not exposed");
    }
    return *form_;
}

void WindowFaultsTest::answerAll(const QString& name, const std::string& typed, int count) {
    TrainerWindow& form = *form_;
    control<QLineEdit>(form, controls::nameField).setText(name);
    // The assignment drops replies left from an earlier registration. Just one is scripted, so a
    // second prompt would make ScriptedDialogs throw.
    dialogs_->replies = {typed};
    click(form, controls::registerButton);
    // With count equal to the typed number, this stops on the last answered question and leaves
    // the finishing click to grade(). A count of 0 only registers, for tests that choose their own
    // answers.
    for (int position = 1; position <= count; ++position) {
        click(form, controls::nextButton);
        click(form, controls::answer1);
    }
}

void WindowFaultsTest::grade() {
    // Call this only when the last question has been answered: the same button that brings the
    // next question then ends the test. By default a failed QCOMPARE or QVERIFY leaves just this
    // helper, and the calling test continues.
    click(*form_, controls::nextButton);
    QCOMPARE(stageDifferences(*form_, Stage::Finished), QString());
    QVERIFY(control<QLineEdit>(*form_, controls::resultLine)
                .text()
                .startsWith("Тест закончен, оценка - "));
}

void WindowFaultsTest::expectJournal(const std::vector<std::string>& entries) {
    // The whole text is compared, so an extra line, a missing one or a different order fails as
    // well as a wrong entry.
    QCOMPARE(folder_->journalText(), journalOf(entries));
}

void WindowFaultsTest::brokenPicturesLeaveTheTestGoingOn_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QByteArray>("format");  // how the broken file is made: see below
    QTest::addColumn<bool>("shown");         // a picture, perhaps incomplete, is on screen
    QTest::newRow("truncated PNG") << "cut.png" << QByteArray("PNG") << false;
    // Of the 40 bytes kept, 8 are the PNG signature and 25 the header chunk, so the size can be
    // read but no pixel data follows.
    QTest::newRow("PNG cut after its header") << "head.png" << QByteArray("PNG-head") << false;
    // This is the one row with a picture on screen: the part of a JPEG that was kept can still be
    // drawn, at the full width of 200.
    QTest::newRow("truncated JPEG shows what it holds") << "cut.jpg" << QByteArray("JPG") << true;
    QTest::newRow("text named as a picture") << "text.bmp" << QByteArray("text") << false;
    QTest::newRow("a folder named as a picture") << "folder.png" << QByteArray("folder") << false;
    // The format "none" matches no branch in the test, so nothing is created and the name stands
    // only in the question file.
    QTest::newRow("a folder that does not exist")
        << "нет такой папки/рисунок.png" << QByteArray("none") << false;
    // a.png exists as an ordinary file here, so the path fails at its folder part and not at the
    // last name.
    QTest::newRow("a file used as a folder") << "a.png/b.png" << QByteArray("none") << false;
    // Each of these letters takes two bytes in UTF-8, so the name is about 20 000 bytes, far above
    // what common file systems accept.
    QTest::newRow("a name of 10 000 characters")
        << QString(10000, QChar(0x0436)) + ".png" << QByteArray("none") << false;
}

void WindowFaultsTest::brokenPicturesLeaveTheTestGoingOn() {
    QFETCH(QString, picture);
    QFETCH(QByteArray, format);
    QFETCH(bool, shown);
    // A set given explicitly gets no pictures from writeQuestionSet, so the good one is made here.
    folder_->writePicture("a.png", {61, 30});
    if (format == "PNG" || format == "JPG" || format == "PNG-head") {
        QImage image(200, 120, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Colours that change from pixel to pixel keep the compressed data long, so that
                // half of the file ends inside it. With x below 200 and y below 120 the parts stay
                // within 255.
                image.setPixel(x, y, qRgb(x, 2 * y, (x * y) % 256));
            }
        }
        const QString full = folder_->file("full");
        // The name "full" has no extension to choose a format by, so the format is passed
        // explicitly.
        QVERIFY(image.save(full, format == "JPG" ? "JPG" : "PNG"));
        QFile in(full);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        folder_->writeBytes(picture, bytes.left(format == "PNG-head" ? 40 : bytes.size() / 2));
    } else if (format == "text") {
        folder_->writeBytes(picture, "BM это не рисунок");
    } else if (format == "folder") {
        QVERIFY(QDir(folder_->file("")).mkdir(picture));
    }
    // The two questions have different right buttons, 2 for the broken picture and 1 for a.png.
    // The count of right answers therefore grows only if the test has recognised which question is
    // on screen.
    writeQuestionSet({{picture.toStdString(), 2}, {"a.png", 1}});
    TrainerWindow& form = openWindow();
    answerAll("Ученик", "2", 0);

    // Both questions come in the shuffled order; the broken one is told apart by its message.
    int right = 0;
    for (int position = 1; position <= 2; ++position) {
        const std::size_t messagesBefore = dialogs_->messages.size();
        click(form, controls::nextButton);
        QCOMPARE(stageDifferences(form, Stage::Asking), QString());
        // 61 is the width of a.png; the broken picture gives 200 when shown in part and 0 when not
        // shown.
        const bool good = pictureWidth(form) == 61;
        if (good) {
            QCOMPARE(dialogs_->messages.size(), messagesBefore);
            click(form, controls::answer1);
            ++right;
        } else if (shown) {
            QCOMPARE(dialogs_->messages.size(), messagesBefore);
            QCOMPARE(pictureWidth(form), 200);
            click(form, controls::answer2);
            ++right;
        } else {
            // Exactly one more message may appear, so a picture reported twice fails too.
            QCOMPARE(dialogs_->messages.size(), messagesBefore + 1);
            const ShownMessage& message = dialogs_->messages.back();
            QCOMPARE(message.icon, quiz::MessageIcon::Exclamation);
            // Only the first 20 characters are looked for, because the message must stay under
            // 1000 bytes and cannot hold the name of 10 000 characters. Shorter names are compared
            // whole.
            const std::string named = picture.left(20).toStdString();
            QVERIFY2(contains(message.prompt, named), message.prompt.c_str());
            QVERIFY2(message.prompt.size() < 1000,
                     qPrintable(QStringLiteral("a message of %1 bytes")
                                    .arg(static_cast<qsizetype>(message.prompt.size()))));
            QCOMPARE(pictureWidth(form), 0);
            click(form, controls::answer2);
            ++right;
        }
        // An answer to a question whose picture failed counts like any other, so the total is 2 at
        // the end.
        QCOMPARE(control<QLineEdit>(form, controls::rightCount).text(), QString::number(right));
    }
    grade();
    std::vector<std::string> expected = kEarlier;
    expected.push_back(recordLine("Ученик", 2, 2, 5));
    expectJournal(expected);
}

void WindowFaultsTest::aJournalThatCannotBeWrittenLosesNoEarlierLine_data() {
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<bool>("journalReadOnly");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("read-only journal") << false << true << false;
    QTest::newRow("read-only journal in a read-only folder") << true << true << false;
    // Writing into an existing file needs permission on the file, not on its folder. This row
    // passes only if the record reaches the journal without a new file being created beside it.
    QTest::newRow("writable journal in a read-only folder") << true << false << true;
}

void WindowFaultsTest::aJournalThatCannotBeWrittenLosesNoEarlierLine() {
    QFETCH(bool, folderReadOnly);
    QFETCH(bool, journalReadOnly);
    QFETCH(bool, recorded);
    if (!permissionsHold(*folder_)) {
        QSKIP("file permissions do not hold for root; the unprivileged run covers this case");
    }
    writeQuestionSet();
    // Access is taken away only now, when the questions and the journal have been written.
    makeReadOnly(folder_->journalPath(), journalReadOnly);
    makeReadOnly(folder_->file(""), folderReadOnly);
    TrainerWindow& form = openWindow();
    answerAll("Первый", "3", 3);
    grade();
    std::vector<std::string> expected = kEarlier;
    if (recorded) {
        QCOMPARE(dialogs_->messages.size(), std::size_t{0});
        expected.push_back(recordLine("Первый", 3, 3, 5));
    } else {
        // One message for the one result: it must say that the result is kept on this computer,
        // name the journal and give the reason.
        QCOMPARE(dialogs_->messages.size(), std::size_t{1});
        const ShownMessage& message = dialogs_->messages[0];
        QCOMPARE(message.icon, quiz::MessageIcon::Exclamation);
        QVERIFY2(contains(message.prompt, "сохранён на этом компьютере"), message.prompt.c_str());
        QVERIFY2(contains(message.prompt, "Результаты.txt"), message.prompt.c_str());
        QVERIFY2(contains(message.prompt, "нет права на запись"), message.prompt.c_str());
    }
    // When the result was not recorded, expected still holds just the earlier lines.
    expectJournal(expected);

    // The earlier lines stay readable, the result that waits on this computer is listed apart,
    // and once the journal can be written it goes in first, then the next test.
    click(form, controls::resultsButton);
    // The panel shows entries without the journal's outer quotes, each followed by a line feed. A
    // waiting result comes after them under its own heading.
    std::string shown;
    for (const std::string& entry : expected) {
        shown += entry + "\n";
    }
    if (!recorded) {
        shown +=
            "Ещё не в журнале, сохранены на этом компьютере и будут записаны:\n"
            "[ожидает записи] " +
            recordLine("Первый", 3, 3, 5) + "\n";
    }
    QCOMPARE(control<QPlainTextEdit>(form, controls::resultsText).toPlainText(),
             QString::fromStdString(shown));
    click(form, controls::closeResultsButton);
    // Both permissions return before the second test, whose result is the occasion for writing the
    // waiting one.
    makeReadOnly(folder_->journalPath(), false);
    makeReadOnly(folder_->file(""), false);
    click(form, controls::newTestButton);
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
    answerAll("Второй", "1", 1);
    grade();
    // The clock stands still, so both records carry the same time and only the names show that the
    // waiting result was written first. In the recorded case that line is already in expected and
    // must not appear twice.
    if (!recorded) {
        expected.push_back(recordLine("Первый", 3, 3, 5));
    }
    expected.push_back(recordLine("Второй", 1, 1, 5));
    expectJournal(expected);
}

void WindowFaultsTest::aFolderWithoutWriteAccessStillOpensAndClearsNothing() {
    if (!permissionsHold(*folder_)) {
        QSKIP("file permissions do not hold for root; the unprivileged run covers this case");
    }
    writeQuestionSet();
    // The journal has to go before the folder becomes read-only, since removing a file needs write
    // access to the folder. After that it cannot be created again.
    QVERIFY(QFile::remove(folder_->journalPath()));
    makeReadOnly(folder_->file(""), true);
    TrainerWindow& form = openWindow();
    click(form, controls::resultsButton);
    QVERIFY(control(form, controls::resultsPanel).isVisibleTo(&form));
    // A missing journal reads as an empty one. The message count checked after the next click also
    // proves that opening the panel gave no message.
    QCOMPARE(control<QPlainTextEdit>(form, controls::resultsText).toPlainText(), QString());
    click(form, controls::clearJournalButton);
    QCOMPARE(dialogs_->messages.size(), std::size_t{1});
    QVERIFY2(contains(dialogs_->messages[0].prompt, "Результаты.txt"),
             dialogs_->messages[0].prompt.c_str());
    QVERIFY(control(form, controls::resultsPanel).isVisibleTo(&form));
    answerAll("Ученик", "1", 1);
    grade();
    // The second message comes from the test whose result could not be recorded, and still no
    // journal has been made.
    QCOMPARE(dialogs_->messages.size(), std::size_t{2});
    QVERIFY(!QFile::exists(folder_->journalPath()));
}

void WindowFaultsTest::oddNamesReachTheJournalWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("typed");  // typed key by key, else pasted whole
    QTest::newRow("quotes") << "Иван \"Ваня\" Петров" << true;
    QTest::newRow("a quote first and last") << "\"Ваня\"" << true;
    QTest::newRow("commas") << "Петров, Иван, 11А" << true;
    // A Tab key pressed in a line edit normally moves the focus instead of entering a character,
    // so this name is set whole.
    QTest::newRow("tabs") << "\tИван\tПетров\t" << false;
    QTest::newRow("spaces around") << "   Иван   " << true;
    QTest::newRow("signs of Windows-1251") << "№ 7 — «ёлка» € ‰" << false;
    QTest::newRow("10 000 characters") << QString(10000, QChar(0x0416)) << false;
    // The 5000 quotes become 10 000 in the journal, while the commas stay as they are.
    QTest::newRow("10 000 quotes and commas") << QString(5000, '"') + QString(5000, ',') << false;
}

void WindowFaultsTest::oddNamesReachTheJournalWhole() {
    QFETCH(QString, name);
    QFETCH(bool, typed);
    writeQuestionSet();
    TrainerWindow& form = openWindow();
    if (typed) {
        typeInto(form, controls::nameField, name);
        // Checked before registering, so that a key lost while typing is not mistaken for a fault
        // of the journal.
        QCOMPARE(control<QLineEdit>(form, controls::nameField).text(), name);
        dialogs_->replies = {"2"};
        click(form, controls::registerButton);
        for (int position = 1; position <= 2; ++position) {
            click(form, controls::nextButton);
            click(form, controls::answer1);
        }
    } else {
        answerAll(name, "2", 2);
    }
    // The name must still be exact after the test: the outer spaces and tabs are neither trimmed
    // nor replaced.
    QCOMPARE(control<QLineEdit>(form, controls::nameField).text(), name);
    grade();
    QCOMPARE(dialogs_->messages.size(), std::size_t{0});
    std::vector<std::string> expected = kEarlier;
    expected.push_back(recordLine(name.toStdString(), 2, 2, 5));
    expectJournal(expected);

    click(form, controls::resultsButton);
    const QStringList lines = control<QPlainTextEdit>(form, controls::resultsText)
                                  .toPlainText()
                                  .split('\n', Qt::SkipEmptyParts);
    // Two earlier lines and the new one; SkipEmptyParts drops the empty piece after the last line
    // feed.
    QCOMPARE(lines.size(), 3);
    const QByteArray shown = lines[2].toUtf8();
    // The limit is in bytes, not characters: 10 000 Cyrillic letters count as 20 000.
    if (expected.back().size() <= quiz::kMaxJournalLineBytes) {
        QVERIFY(lines[2].startsWith(name + " : вопросов - 2(верно -"));
    } else {  // the panel shows the first 4 KiB of a longer line, marked as cut
        // The comparison stops two bytes short of the limit, so it does not depend on the exact
        // byte at which the line is cut.
        QVERIFY(name.toUtf8().startsWith(shown.left(int(quiz::kMaxJournalLineBytes) - 2)));
        QVERIFY2(lines[2].endsWith(" байт, показаны первые 4 КиБ]"), shown.right(80).data());
    }
}

void WindowFaultsTest::namesTheJournalCannotHoldAreRefusedBeforeTheTest_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("character");
    // The second column is a string and not a single QChar, because an emoji takes two UTF-16
    // units.
    QTest::newRow("emoji") << "Анна 😀"
                           << "😀";
    // Neither character can be held; the message is expected to quote the first.
    QTest::newRow("Chinese") << "王伟"
                             << "王";
    QTest::newRow("Latin with diaeresis") << "Zoë"
                                          << "ë";
    QTest::newRow("Polish") << "Łukasz"
                            << "Ł";
}

void WindowFaultsTest::namesTheJournalCannotHoldAreRefusedBeforeTheTest() {
    QFETCH(QString, name);
    QFETCH(QString, character);
    writeQuestionSet();
    TrainerWindow& form = openWindow();
    control<QLineEdit>(form, controls::nameField).setText(name);
    click(form, controls::registerButton);
    // The refusal comes before the prompt for the count. No reply is scripted, so a prompt would
    // throw as well.
    QCOMPARE(dialogs_->asked.size(), std::size_t{0});
    QCOMPARE(dialogs_->messages.size(), std::size_t{1});
    const ShownMessage& message = dialogs_->messages[0];
    QCOMPARE(message.icon, quiz::MessageIcon::Exclamation);
    QCOMPARE(message.title, std::string("Регистрация"));
    QVERIFY2(contains(message.prompt, "«" + character.toStdString() + "»"), message.prompt.c_str());
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
    expectJournal(kEarlier);

    // The pupil mends the name and the test is recorded as usual.
    answerAll("Анна", "1", 1);
    grade();
    // Only the head of the journal is compared: the earlier lines must stand unchanged in front of
    // whatever the test added.
    QCOMPARE(folder_->journalText().substr(0, journalOf(kEarlier).size()), journalOf(kEarlier));
}

void WindowFaultsTest::oddCountsGetTheirMessageOrTheirValue_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: the count is taken
    // The number of questions the test ends up with: the typed value if it is taken, otherwise the
    // 2 given to the repeated prompt.
    QTest::addColumn<int>("count");
    const QString tooFew = QStringLiteral("Заданий должно быть не менее 1");
    const QString tooMany = QStringLiteral("Заданий должно быть меньше!");
    QTest::newRow("1e400") << "1e400" << tooMany << 2;
    QTest::newRow("-1e400") << "-1e400" << tooFew << 2;
    // Spaces are ignored, even between digits, so this is 10 and fits the 11 questions. The last
    // row reads as 12 in the same way and is refused.
    QTest::newRow(" 1 0 ") << " 1 0 " << QString() << 10;
    // Read as hexadecimal this would be 16 and too many; the expected message shows that it counts
    // as less than 1.
    QTest::newRow("&H10") << "&H10" << tooFew << 2;
    QTest::newRow("empty") << "" << tooFew << 2;
    QTest::newRow("-0") << "-0" << tooFew << 2;
    QTest::newRow("40000") << "40000" << tooMany << 2;
    QTest::newRow("1 2 (twelve, one too many)") << "1 2" << tooMany << 2;
}

void WindowFaultsTest::oddCountsGetTheirMessageOrTheirValue() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, count);
    std::vector<QuestionLine> questions;
    for (int k = 1; k <= 11; ++k) {
        const QString picture = QStringLiteral("q%1.png").arg(k);
        folder_->writePicture(picture, {20 + k, 20});
        questions.push_back({picture.toStdString(), 1});
    }
    writeQuestionSet(questions);
    TrainerWindow& form = openWindow();
    control<QLineEdit>(form, controls::nameField).setText("Считающий");
    // The second reply is used only if the first is refused. If the count is taken it stays in the
    // script, which the number of prompts below confirms.
    dialogs_->replies = {typed.toStdString(), "2"};
    click(form, controls::registerButton);
    if (message.isEmpty()) {
        QCOMPARE(dialogs_->messages.size(), std::size_t{0});
        QCOMPARE(dialogs_->asked.size(), std::size_t{1});
    } else {
        QCOMPARE(dialogs_->messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(dialogs_->messages[0].prompt), message);
        QCOMPARE(dialogs_->messages[0].title, std::string("Повторите ввод!"));
        QCOMPARE(dialogs_->asked.size(), std::size_t{2});
    }
    QCOMPARE(stageDifferences(form, Stage::Registered), QString());
    QCOMPARE(control<QLineEdit>(form, controls::totalCount).text(), QString::number(count));
    // Registration alone writes nothing; the record comes with the grade.
    expectJournal(kEarlier);
    for (int position = 1; position <= count; ++position) {
        click(form, controls::nextButton);
        click(form, controls::answer1);
    }
    grade();
    std::vector<std::string> expected = kEarlier;
    expected.push_back(recordLine("Считающий", count, count, 5));
    expectJournal(expected);
}

// An editor that saved 10 MB of blank lines after the last answer: the window opens on the
// questions and the test runs as usual.
void WindowFaultsTest::aQuestionFileNearItsCapOpensAsItsQuestions() {
    writeQuestionSet();
    QFile file(folder_->file("Коды.txt"));
    QVERIFY(file.open(QIODevice::Append));
    // Opened for appending, the file reports the size of the questions already in it, so this is
    // the space left up to the limit.
    const qint64 room = qint64(quiz::kMaxQuestionFileBytes) - file.size();
    // The blank piece is four bytes long and the division rounds down, so the file never passes
    // the limit and ends at most three bytes below it. With room for 10 bytes, two pieces or 8
    // bytes would be added.
    const QByteArray blanks = QByteArray(" \t\r\n").repeated(int(room / 4));
    QCOMPARE(file.write(blanks), blanks.size());
    // Closing flushes the buffered bytes, so the window reads the full file.
    file.close();
    TrainerWindow& form = openWindow();
    QCOMPARE(dialogs_->messages.size(), std::size_t{0});
    QCOMPARE(control<QLabel>(form, controls::titleLabel).text(), QStringLiteral("Неполадки"));
    // The blank lines are not counted as questions.
    QCOMPARE(control<QLineEdit>(form, controls::totalCount).text(), QStringLiteral("4"));
    answerAll("Ученик", "4", 4);
    grade();
    std::vector<std::string> expected = kEarlier;
    expected.push_back(recordLine("Ученик", 4, 4, 5));
    expectJournal(expected);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
QTEST_MAIN(WindowFaultsTest)
#include "window_faults_test.moc"
