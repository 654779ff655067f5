// The trainer's window on a set where a pupil put special files in place of «Коды.txt», a
// picture or the journal: the window opens or refuses with the reason, a picture that is no
// regular file is never handed to the image reader (a FIFO would hang it), a grade the journal
// cannot take is told, and nothing outside the folder changes. A hang fails on the test's
// time limit.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixed_clock.h"
#include "question_folder.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "scripted_dialogs.h"
#include "special_files.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

// Lets the enum travel through the QVariant-based columns of the data tables. It has to stand at
// global scope, ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(testolet::testing::SpecialFile)

namespace {

// The journal's content before the window opens; the tests check that it is still there
// afterwards.
const std::vector<std::string> kEarlier = {
    "Раньше : вопросов - 2(верно -2) - оценка 5  (18.12.2024  8:00:00)"};

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Shared by the rows whose link target lies outside the set, including the dangling link, whose
// target does not exist.
const char* const kOut = "ведёт за пределы папки";

}  // namespace

// Each data row runs with fresh folders between init and cleanup. A test calls writeSet, then
// makeSpecial to replace one file, and only then openWindow, so the window meets the special file
// from its start.
class SpecialFilesWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void aSpecialQuestionFileIsRefusedWithItsReason_data();
    void aSpecialQuestionFileIsRefusedWithItsReason();
    void aSpecialPictureIsToldAndTheTestGoesOn_data();
    void aSpecialPictureIsToldAndTheTestGoesOn();
    void aSpecialJournalTellsTheGradeIsNotSaved_data();
    void aSpecialJournalTellsTheGradeIsNotSaved();

  private:
    void writeSet();
    void makeSpecial(const QString& name, SpecialFile special);
    TrainerWindow& openWindow();
    void answerAndGrade();

    std::unique_ptr<QuestionFolder> folder_;
    std::unique_ptr<TempFolder> victim_;
    // The state of the outside folder once the special file is in place; cleanup compares against
    // it.
    std::map<std::string, std::string> victimBefore_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    FixedClock clock_;
    std::unique_ptr<TrainerWindow> form_;
};

void SpecialFilesWindowTest::init() {
    folder_ = std::make_unique<QuestionFolder>();
    victim_ = std::make_unique<TempFolder>("Чужая папка");
    // The text is itself a valid question file with its own title, so a window that reads it can
    // be recognised by that title.
    victim_->write("secret.txt", "\"Чужой\"\r\nчужая.png,3\r\n");
    dialogs_ = std::make_unique<ScriptedDialogs>();
}

void SpecialFilesWindowTest::cleanup() {
    // The window goes first, so that anything it writes while being destroyed is covered by the
    // comparison below, and so that it does not outlive the dialogs it points to.
    form_.reset();
    // If this fails, cleanup returns here and the folders stay until the next init replaces them.
    QCOMPARE(folderSnapshot(victim_->path()), victimBefore_);
    folder_.reset();
    victim_.reset();
}

void SpecialFilesWindowTest::writeSet() {
    folder_->writePicture("a.png", {61, 30});
    folder_->writePicture("b.png", {62, 30});
    // Button 1 is right for both questions, so answerAndGrade scores 2 whatever order they come
    // in.
    folder_->writeQuestions("Оптика", {{"a.png", 1}, {"b.png", 1}});
    folder_->writeJournal(kEarlier);
}

void SpecialFilesWindowTest::makeSpecial(const QString& name, SpecialFile special) {
    const std::filesystem::path path = quiz::pathOf(folder_->file(name).toStdString());
    // The ordinary file from writeSet has to go first, since the special one is created under the
    // same name.
    std::filesystem::remove(path);
    // An empty string means the special file was created; otherwise the text says why not and
    // appears in the failure.
    QCOMPARE(makeSpecialFile(special, path, victim_->path()), std::string());
    // Taken after the creation, so that changes made by the setup itself are not blamed on the
    // window.
    victimBefore_ = folderSnapshot(victim_->path());
}

TrainerWindow& SpecialFilesWindowTest::openWindow() {
    // The constructor throws QuizError when the question file is refused. The assignment is then
    // not reached and form_ stays empty.
    form_ = std::make_unique<TrainerWindow>(folder_->path(), dialogs_.get(), clock_);
    if (!showWindow(*form_)) {
        qWarning("the window was not exposed");
    }
    return *form_;
}

// Registers, answers both questions with button 1 and grades.
void SpecialFilesWindowTest::answerAndGrade() {
    TrainerWindow& form = *form_;
    control<QLineEdit>(form, controls::nameField).setText("Ученик");
    // Queued before the click on registration, which asks for the number of questions.
    dialogs_->replies = {"2"};
    click(form, controls::registerButton);
    for (int position = 1; position <= 2; ++position) {
        click(form, controls::nextButton);
        // Holds for the question with the special picture too: a picture that cannot be shown must
        // not stop the test.
        QCOMPARE(stageDifferences(form, Stage::Asking), QString());
        click(form, controls::answer1);
    }
    // The third press finds no question left and grades.
    click(form, controls::nextButton);
    QCOMPARE(stageDifferences(form, Stage::Finished), QString());
}

void SpecialFilesWindowTest::aSpecialQuestionFileIsRefusedWithItsReason_data() {
    QTest::addColumn<SpecialFile>("special");
    QTest::addColumn<QString>("reason");  // empty: the window opens
    QTest::newRow("FIFO") << SpecialFile::Fifo << "канал (FIFO)";
    QTest::newRow("link to /dev/zero") << SpecialFile::LinkToDevZero << kOut;
    QTest::newRow("link to /dev/null") << SpecialFile::LinkToDevNull << kOut;
    QTest::newRow("device") << SpecialFile::Device << "а устройство";
    QTest::newRow("socket") << SpecialFile::Socket << "а сокет";
    QTest::newRow("folder") << SpecialFile::Folder << "находится папка";
    QTest::newRow("dangling link") << SpecialFile::DanglingLink << kOut;
    QTest::newRow("link out of the folder") << SpecialFile::LinkOut << kOut;
    QTest::newRow("link loop") << SpecialFile::LinkLoop << "ведут по кругу";
    // To a reader a hard link is an ordinary file, so the set opens, with the title of the outside
    // file. The journal table expects the opposite for the same kind of file.
    QTest::newRow("hard link") << SpecialFile::HardLink << "";
    // Refused for its size alone.
    QTest::newRow("2 GB sparse file") << SpecialFile::Sparse << "больше 1 МиБ";
}

void SpecialFilesWindowTest::aSpecialQuestionFileIsRefusedWithItsReason() {
    QFETCH(SpecialFile, special);
    QFETCH(QString, reason);
    writeSet();
    makeSpecial("Коды.txt", special);
    // Both outcomes are legal here, and the row decides which one is right: an empty reason
    // demands that the window opens, any other demands the exception.
    try {
        openWindow();
        // Reached only when nothing was thrown, so a row that names a reason fails at this point.
        QVERIFY2(reason.isEmpty(), "the window opened");
        QCOMPARE(control<QLabel>(*form_, controls::titleLabel).text(), QStringLiteral("Чужой"));
    } catch (const quiz::QuizError& error) {
        QVERIFY2(!reason.isEmpty(), error.what());
        // The message has to name the file as well as the reason, so that the user knows which one
        // to mend.
        QVERIFY2(contains(error.what(), "Коды.txt"), error.what());
        QVERIFY2(contains(error.what(), reason.toStdString()), error.what());
    }
    // Whether the window opened or refused, the journal must be untouched.
    QCOMPARE(folder_->journalText(), "\"" + kEarlier[0] + "\"\r\n");
}

void SpecialFilesWindowTest::aSpecialPictureIsToldAndTheTestGoesOn_data() {
    QTest::addColumn<SpecialFile>("special");
    // Every kind is expected to fail as a picture, even the hard link, because the outside file it
    // leads to holds text and no image.
    for (const SpecialFile special : kSpecialFiles) {
        QTest::newRow(labelOf(special).c_str()) << special;
    }
}

// The window's message for a picture it cannot show stays what it always was; the other
// question's picture is shown, and the grade is written.
void SpecialFilesWindowTest::aSpecialPictureIsToldAndTheTestGoesOn() {
    QFETCH(SpecialFile, special);
    writeSet();
    makeSpecial("a.png", special);
    openWindow();
    answerAndGrade();
    // Exactly one message: the special picture is told once and the ordinary b.png causes none.
    QCOMPARE(dialogs_->messages.size(), std::size_t{1});
    QVERIFY2(contains(dialogs_->messages[0].prompt, "a.png"), dialogs_->messages[0].prompt.c_str());
    // The question without its picture is still answered and counted, so both answers are right.
    QCOMPARE(control<QLineEdit>(*form_, controls::rightCount).text(), QStringLiteral("2"));
    // Only the start is compared: the earlier entry must be intact and the new record must follow
    // directly after it.
    QVERIFY(folder_->journalText().starts_with("\"" + kEarlier[0] + "\"\r\n\"Ученик : "));
}

void SpecialFilesWindowTest::aSpecialJournalTellsTheGradeIsNotSaved_data() {
    QTest::addColumn<SpecialFile>("special");
    QTest::addColumn<QString>("reason");  // empty: the grade is written
    QTest::newRow("FIFO") << SpecialFile::Fifo << "канал (FIFO)";
    QTest::newRow("link to /dev/zero") << SpecialFile::LinkToDevZero << kOut;
    QTest::newRow("link to /dev/null") << SpecialFile::LinkToDevNull << kOut;
    QTest::newRow("device") << SpecialFile::Device << "а устройство";
    QTest::newRow("socket") << SpecialFile::Socket << "а сокет";
    QTest::newRow("folder") << SpecialFile::Folder << "находится папка";
    QTest::newRow("dangling link") << SpecialFile::DanglingLink << kOut;
    QTest::newRow("link out of the folder") << SpecialFile::LinkOut << kOut;
    QTest::newRow("link loop") << SpecialFile::LinkLoop << "ведут по кругу";
    // Writing through a hard link would change the file outside the folder, so here it is refused,
    // although the question file may be read through one.
    QTest::newRow("hard link") << SpecialFile::HardLink << "жёсткие ссылки";
    // Size is no obstacle for the journal, unlike for the question file: the grade is accepted
    // without a message.
    QTest::newRow("2 GB sparse file") << SpecialFile::Sparse << "";
}

void SpecialFilesWindowTest::aSpecialJournalTellsTheGradeIsNotSaved() {
    QFETCH(SpecialFile, special);
    QFETCH(QString, reason);
    writeSet();
    makeSpecial("Результаты.txt", special);
    openWindow();
    answerAndGrade();
    // With no reason expected, silence is the proof: a refused grade would have raised a message.
    if (reason.isEmpty()) {
        QCOMPARE(dialogs_->messages.size(), std::size_t{0});
        return;
    }
    // The test still reaches its finished stage in answerAndGrade; the refusal adds one message
    // and nothing more.
    QCOMPARE(dialogs_->messages.size(), std::size_t{1});
    const std::string& prompt = dialogs_->messages[0].prompt;
    // The journal took nothing; the result waits on this computer.
    QVERIFY2(contains(prompt, "сохранён на этом компьютере"), prompt.c_str());
    QVERIFY2(contains(prompt, reason.toStdString()), prompt.c_str());
}

QTEST_MAIN(SpecialFilesWindowTest)
#include "special_files_window_test.moc"
