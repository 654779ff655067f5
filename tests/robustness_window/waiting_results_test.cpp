// Results the journal cannot take at once, met through the real window: the lock held by
// another trainer, the window closed in the middle of the write, a trainer that left results
// waiting. The window keeps answering meanwhile, and every result ends up in the journal once,
// in the order of grading.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "quiz/journal/outbox.h"
#include "quiz/storage/file_lock.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "temp_folder.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;
using namespace std::chrono_literals;

namespace {

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

std::string recordLine(const std::string& name) {
    return name + " : вопросов - 1(верно -1) - оценка 5  (19.12.2024  9:05:07)";
}

std::string journalOf(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += "\"" + entry + "\"\r\n";
    }
    return text;
}

// The longest pause between the ticks of a 10 ms timer while it runs: how long the window's
// events waited.
class StallMeter : public QObject {
  public:
    StallMeter() {
        connect(&timer_, &QTimer::timeout, this,
                [this] { longest_ = std::max(longest_, clock_.restart()); });
        clock_.start();
        timer_.start(10);
    }
    qint64 longestMs() const { return longest_; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

}  // namespace

class WaitingResultsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void aLockHeldByAnotherTrainerKeepsTheResultAndTheWindowAnswering();
    void newTestResultsAndClearingDuringTheWriteLoseNothing();
    void aWindowClosedDuringTheWriteLeavesTheResultForTheNextStart();
    void resultsLeftByAKilledTrainerAreWrittenOnceAtStart();
    void aTrainerKilledWhileItsResultWaitsForTheLockLosesNothing();
    void withNeitherJournalNorOutboxTheResultIsNotSaved();

  private:
    TrainerWindow& openWindow(const std::filesystem::path& outbox);
    // Registers under name for one question, answers it right and grades.
    void gradeOne(const QString& name);
    std::filesystem::path journal() const {
        return quiz::pathIn(setting_->folder.path(), "Результаты.txt");
    }
    std::unique_ptr<quiz::FileLock> holdLock();
    quiz::Outbox outbox() const { return {outboxFolder(), setting_->folder.path()}; }
    std::filesystem::path outboxFolder() const {
        return quiz::pathIn(home_->path(), "Ожидают записи");
    }
    QString panelText() {
        return control<QPlainTextEdit>(*form_, controls::resultsText).toPlainText();
    }

    std::unique_ptr<Setting> setting_;
    std::unique_ptr<TempFolder> home_;
    std::unique_ptr<TrainerWindow> form_;
};

void WaitingResultsTest::init() {
    setting_ = std::make_unique<Setting>();
    setting_->folder.writeQuestions("Один вопрос", {{"q1.png", 1}});
    home_ = std::make_unique<TempFolder>("Данные ученика");
}

void WaitingResultsTest::cleanup() {
    form_.reset();
    home_.reset();
    setting_.reset();
}

TrainerWindow& WaitingResultsTest::openWindow(const std::filesystem::path& outbox) {
    form_ = std::make_unique<TrainerWindow>(setting_->folder.path(), &setting_->dialogs,
                                            setting_->clock, outbox);
    if (!showWindow(*form_)) {
        qWarning("the window was not exposed");
    }
    return *form_;
}

void WaitingResultsTest::gradeOne(const QString& name) {
    TrainerWindow& form = *form_;
    click(form, controls::newTestButton);
    control<QLineEdit>(form, controls::nameField).setText(name);
    setting_->dialogs.replies = {"1"};
    click(form, controls::registerButton);
    click(form, controls::nextButton);
    click(form, controls::answer1);
    click(form, controls::nextButton);
}

std::unique_ptr<quiz::FileLock> WaitingResultsTest::holdLock() {
    std::string reason;
    auto lock = quiz::FileLock::take(journal(), {}, reason);
    if (!lock) {
        qWarning("%s", reason.c_str());
    }
    return lock;
}

void WaitingResultsTest::aLockHeldByAnotherTrainerKeepsTheResultAndTheWindowAnswering() {
    setting_->folder.writeJournal({recordLine("Раньше")});
    TrainerWindow& form = openWindow(outboxFolder());
    auto lock = holdLock();
    QVERIFY(lock);
    StallMeter meter;
    gradeOne("Первый");
    // The whole wait for the lock passed with the window's events running.
    QVERIFY2(meter.longestMs() < 1000, qPrintable(QString::number(meter.longestMs())));
    QCOMPARE(stageDifferences(form, Stage::Finished), QString());
    QCOMPARE(setting_->dialogs.messages.size(), std::size_t{1});
    const std::string& prompt = setting_->dialogs.messages[0].prompt;
    QVERIFY2(contains(prompt, "сохранён на этом компьютере"), prompt.c_str());
    QVERIFY2(contains(prompt, "Результаты.txt.lock"), prompt.c_str());
    QCOMPARE(setting_->folder.journalText(), journalOf({recordLine("Раньше")}));

    // The panel lists the journal's lines, then, apart, the result that waits.
    click(form, controls::resultsButton);
    QCOMPARE(panelText(),
             QString::fromStdString(recordLine("Раньше") +
                                    "\nЕщё не в журнале, сохранены на этом компьютере и будут "
                                    "записаны:\n[ожидает записи] " +
                                    recordLine("Первый") + "\n"));
    click(form, controls::closeResultsButton);

    // Once the lock is free, the next grading writes the waiting result first.
    lock.reset();
    gradeOne("Второй");
    QCOMPARE(setting_->dialogs.messages.size(), std::size_t{1});
    QCOMPARE(setting_->folder.journalText(),
             journalOf({recordLine("Раньше"), recordLine("Первый"), recordLine("Второй")}));
    QVERIFY(outbox().waiting().empty());
    click(form, controls::resultsButton);
    QCOMPARE(panelText(),
             QString::fromStdString(recordLine("Раньше") + "\n" + recordLine("Первый") + "\n" +
                                    recordLine("Второй") + "\n"));
}

void WaitingResultsTest::newTestResultsAndClearingDuringTheWriteLoseNothing() {
    TrainerWindow& form = openWindow(outboxFolder());
    auto lock = holdLock();
    QVERIFY(lock);
    QString stageDuringWrite;
    QString panelDuringWrite;
    QTimer::singleShot(300, this, [&] {
        click(form, controls::newTestButton);
        stageDuringWrite = stageDifferences(form, Stage::NotRegistered);
        click(form, controls::resultsButton);
        panelDuringWrite = panelText();
        click(form, controls::clearJournalButton);  // waits behind the result, for the same lock
    });
    QTimer::singleShot(1500, this, [&] { lock.reset(); });
    gradeOne("Первый");
    QCOMPARE(stageDuringWrite, QString());
    QVERIFY2(panelDuringWrite.contains(QString::fromStdString(recordLine("Первый"))),
             qPrintable(panelDuringWrite));
    QCOMPARE(setting_->dialogs.messages.size(), std::size_t{0});
    // The result went in first, then the clearing kept it in the archive.
    QCOMPARE(setting_->folder.journalText(), std::string("\"\"\r\n"));
    const QStringList archives = QDir(setting_->folder.file("Архив журнала"))
                                     .entryList({QStringLiteral("Результаты до *")}, QDir::Files);
    QCOMPARE(archives.size(), 1);
    QFile archive(setting_->folder.file("Архив журнала/" + archives[0]));
    QVERIFY(archive.open(QIODevice::ReadOnly));
    QCOMPARE(quiz::decodeWindows1251(archive.readAll().toStdString()),
             journalOf({recordLine("Первый")}));
    QVERIFY(outbox().waiting().empty());
}

void WaitingResultsTest::aWindowClosedDuringTheWriteLeavesTheResultForTheNextStart() {
    openWindow(outboxFolder());
    auto lock = holdLock();
    QVERIFY(lock);
    QTimer::singleShot(300, this, [this] { form_->close(); });
    gradeOne("Первый");
    form_.reset();  // waits for the write that was in flight; the lock is still held
    QCOMPARE(setting_->folder.journalText(), std::string("(none)"));
    QCOMPARE(outbox().waiting().size(), std::size_t{1});

    lock.reset();
    openWindow(outboxFolder());
    QTRY_COMPARE_WITH_TIMEOUT(setting_->folder.journalText(), journalOf({recordLine("Первый")}),
                              10000);
    QTRY_VERIFY(outbox().waiting().empty());
}

// A trainer killed while results waited, one of them written to the journal just before it
// died, before it could note so: the next start writes the others, oldest first, and that one
// not again.
void WaitingResultsTest::resultsLeftByAKilledTrainerAreWrittenOnceAtStart() {
    const quiz::Outbox left = outbox();
    for (const char* name : {"Первый", "Второй", "Третий"}) {
        left.add(quiz::outboxEntryFor(recordLine(name)));
    }
    setting_->folder.writeJournal({recordLine("Первый")});
    openWindow(outboxFolder());
    QTRY_COMPARE_WITH_TIMEOUT(
        setting_->folder.journalText(),
        journalOf({recordLine("Первый"), recordLine("Второй"), recordLine("Третий")}), 10000);
    QTRY_VERIFY(left.waiting().empty());
    QCOMPARE(setting_->dialogs.messages.size(), std::size_t{0});
}

// The trainer of another process, killed (SIGKILL) while its result waits for the lock this
// test holds: the result is on its computer already, and the next start writes it once.
void WaitingResultsTest::aTrainerKilledWhileItsResultWaitsForTheLockLosesNothing() {
    auto lock = holdLock();
    QVERIFY(lock);
    QProcess trainer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WAITING_RESULTS_SET", QString::fromStdString(setting_->folder.path()));
    environment.insert("WAITING_RESULTS_OUTBOX", QString::fromStdString(outboxFolder()));
    trainer.setProcessEnvironment(environment);
    trainer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    trainer.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(trainer.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(outbox().waiting().size(), std::size_t{1}, 20000);
    QCOMPARE(trainer.state(), QProcess::Running);  // still waiting for the lock
    trainer.kill();
    QVERIFY(trainer.waitForFinished());
    QCOMPARE(trainer.exitStatus(), QProcess::CrashExit);
    QCOMPARE(setting_->folder.journalText(), std::string("(none)"));

    lock.reset();
    openWindow(outboxFolder());
    QTRY_COMPARE_WITH_TIMEOUT(setting_->folder.journalText(), journalOf({recordLine("Убитый")}),
                              10000);
    QTRY_VERIFY(outbox().waiting().empty());
}

void WaitingResultsTest::withNeitherJournalNorOutboxTheResultIsNotSaved() {
    QVERIFY(QDir(setting_->folder.file("")).mkdir("Результаты.txt"));  // a folder in its place
    const std::filesystem::path blocked =
        quiz::pathIn(home_->write("файл", "не папка"), "Ожидают записи");
    openWindow(blocked);
    gradeOne("Первый");
    QCOMPARE(setting_->dialogs.messages.size(), std::size_t{1});
    const std::string& prompt = setting_->dialogs.messages[0].prompt;
    QVERIFY2(contains(prompt, "Результат не сохранён в журнале"), prompt.c_str());
    QVERIFY2(contains(prompt, "не сохранён на этом компьютере"), prompt.c_str());
    QVERIFY2(contains(prompt, "на месте файла находится папка"), prompt.c_str());
}

// The trainer the kill test starts in a process of its own: it grades one test on the set and
// outbox named in its environment, and is killed while it waits for the lock.
int runKilledTrainer() {
    ScriptedDialogs dialogs;
    FixedClock clock;
    TrainerWindow form(qEnvironmentVariable("WAITING_RESULTS_SET").toStdString(), &dialogs, clock,
                       qEnvironmentVariable("WAITING_RESULTS_OUTBOX").toStdString());
    if (!showWindow(form)) {
        return 2;
    }
    control<QLineEdit>(form, controls::nameField).setText(QStringLiteral("Убитый"));
    dialogs.replies = {"1"};
    click(form, controls::registerButton);
    click(form, controls::nextButton);
    click(form, controls::answer1);
    click(form, controls::nextButton);  // waits out the lock unless killed first
    return 3;
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet("WAITING_RESULTS_SET")) {
        return runKilledTrainer();
    }
    WaitingResultsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "waiting_results_test.moc"
