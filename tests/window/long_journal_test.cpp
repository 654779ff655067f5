// «Результаты» on a journal too long to read in the frame that shows the panel: the panel shows
// at once and the journal's lines follow when the read off the window's thread is done, the
// same lines in the same order as a short journal gives at once. The read comes after the
// journal's writes already queued, «Закрыть» and «Очистить» give it up, and its failure is
// shown as a short journal's is.
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "question_folder.h"
#include "quiz/journal/journal.h"
#include "quiz/journal/outbox.h"
#include "quiz/storage/file_limits.h"
#include "quiz/storage/file_lock.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/journal_reading.h"
#include "window/texts.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

constexpr int kListedWithin = 60000;  // ms; a read of a few MiB takes a fraction of that

// A journal's file and how the list shows it.
struct Journal {
    std::string bytes;
    QString listed;
};

// An entry as the file holds it, quoted, inner quotes doubled, in Windows-1251.
std::string fileLine(const std::string& entry) {
    std::string line = "\"";
    for (const char c : entry) {
        line += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quiz::encodeWindows1251(line + "\"\r\n").bytes;
}

Journal journalOf(const std::vector<std::string>& entries) {
    Journal journal;
    for (const std::string& entry : entries) {
        journal.bytes += fileLine(entry);
        journal.listed += QString::fromStdString(entry) + u'\n';
    }
    return journal;
}

// Entries of some 90 bytes as a trainer writes them, a class's quotes among them, as many as
// fit in bytes, then linesPast more. Only each entry's number is encoded anew.
Journal journalFilling(std::uintmax_t bytes, int linesPast) {
    const std::string rest =
        ", 11 \"Б\" класс : вопросов - 3(верно -2) - оценка 4  (19.12.2024  9:05:07)";
    const std::string head = fileLine("Ученик ");
    const std::string tail = fileLine(rest);
    const QString listedTail = QString::fromStdString(rest) + u'\n';
    Journal journal;
    for (int i = 1;; ++i) {
        // The opening quote of the entry's head, its number, then all of the tail but its own.
        const std::string line =
            head.substr(0, head.size() - 3) + std::to_string(i) + tail.substr(1);
        if (journal.bytes.size() + line.size() > bytes && linesPast-- == 0) {
            break;
        }
        journal.bytes += line;
        journal.listed += QStringLiteral("Ученик ") + QString::number(i) + listedTail;
    }
    return journal;
}

// One past the size read at once: read off the window's thread.
Journal longJournal() {
    return journalFilling(kJournalBytesReadAtOnce, 1);
}

std::string recordLine(const std::string& name) {
    return name + " : вопросов - 1(верно -1) - оценка 5  (19.12.2024  9:05:07)";
}

}  // namespace

class LongJournalTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void aJournalIsListedAsItStandsWhereverItIsRead_data();
    void aJournalIsListedAsItStandsWhereverItIsRead();
    void closingOrClearingDuringTheReadListsNothingOfIt_data();
    void closingOrClearingDuringTheReadListsNothingOfIt();
    void aGradeGivenJustBeforeIsListed_data();
    void aGradeGivenJustBeforeIsListed();
    void aFailedReadGivesTheMessageOfAShortJournal_data();
    void aFailedReadGivesTheMessageOfAShortJournal();
    void closingTheWindowDuringTheReadLosesNothing();

  private:
    TrainerWindow& openWindow();
    void writeJournal(const Journal& journal);
    QString listed() const {
        return control<QPlainTextEdit>(*form_, controls::resultsText).toPlainText();
    }
    bool panelShown() const {
        return control(*form_, controls::resultsPanel).isVisibleTo(form_.get());
    }
    std::filesystem::path journalPath() const {
        return quiz::pathIn(setting_->folder.path(), quiz::kJournalFileName);
    }

    std::unique_ptr<Setting> setting_;
    std::unique_ptr<TempFolder> home_;  // the outbox of results waiting on this computer
    std::unique_ptr<TrainerWindow> form_;
};

void LongJournalTest::init() {
    setting_ = std::make_unique<Setting>();
    home_ = std::make_unique<TempFolder>("Данные ученика");
}

void LongJournalTest::cleanup() {
    form_.reset();
    home_.reset();
    setting_.reset();
}

TrainerWindow& LongJournalTest::openWindow() {
    form_ = std::make_unique<TrainerWindow>(setting_->folder.path(), &setting_->dialogs,
                                            setting_->clock, home_->path());
    if (!showWindow(*form_)) {
        qWarning("the window was not exposed");
    }
    return *form_;
}

void LongJournalTest::writeJournal(const Journal& journal) {
    setting_->folder.writeBytes(QStringLiteral("Результаты.txt"),
                                QByteArray::fromStdString(journal.bytes));
}

// The journal's lines, then, apart, a result waiting on this computer; read at once up to the
// size read at once, one line more and it comes after the click, the same text either way.
void LongJournalTest::aJournalIsListedAsItStandsWhereverItIsRead_data() {
    QTest::addColumn<int>("linesPast");
    QTest::addColumn<int>("presses");
    QTest::newRow("as long as is read at once: the first lines at the click") << 0 << 1;
    QTest::newRow("one line longer: the panel at the click, the lines after the read") << 1 << 1;
    QTest::newRow("pressed twice during the read: listed twice, in order") << 1 << 2;
}

void LongJournalTest::aJournalIsListedAsItStandsWhereverItIsRead() {
    QFETCH(int, linesPast);
    QFETCH(int, presses);
    const Journal journal = journalFilling(kJournalBytesReadAtOnce, linesPast);
    writeJournal(journal);
    TrainerWindow& form = openWindow();
    // Without its question file the folder takes no waiting result: it stays waiting.
    QVERIFY(QFile::remove(setting_->folder.file(QStringLiteral("Коды.txt"))));
    quiz::Outbox(home_->path(), setting_->folder.path())
        .add(quiz::outboxEntryFor(recordLine("Ожидающий")));
    const QString waiting = QString::fromStdString(
        "Ещё не в журнале, сохранены на этом компьютере и будут записаны:\n[ожидает записи] " +
        recordLine("Ожидающий") + "\n");
    const QString once = journal.listed + waiting;

    for (int i = 0; i < presses; ++i) {
        click(form, controls::resultsButton);
    }
    QVERIFY(panelShown());
    if (linesPast == 0) {
        QVERIFY(!listed().isEmpty());  // read in the click, its first lines in at once
        QVERIFY(once.startsWith(listed()));
    } else {
        QCOMPARE(listed(), QString());  // read off the window's thread, not done yet
    }
    QTRY_COMPARE_WITH_TIMEOUT(listed(), once.repeated(presses), kListedWithin);
    QVERIFY(setting_->dialogs.messages.empty());
}

// Whatever the read given up brings never goes in, even when it was done before the click
// and only its listing waited: the next read, which comes after it, lists the journal once;
// after «Очистить» the emptied journal alone.
void LongJournalTest::closingOrClearingDuringTheReadListsNothingOfIt_data() {
    QTest::addColumn<QString>("stop");
    QTest::addColumn<bool>("readDone");
    QTest::addColumn<bool>("panelAfter");
    QTest::addColumn<bool>("cleared");
    const QString close = controls::closeResultsButton;
    QTest::newRow("Закрыть during the read") << close << false << false << false;
    QTest::newRow("Закрыть once read, before listed") << close << true << false << false;
    QTest::newRow("Очистить during the read")
        << QString(controls::clearJournalButton) << false << true << true;
}

void LongJournalTest::closingOrClearingDuringTheReadListsNothingOfIt() {
    QFETCH(QString, stop);
    QFETCH(bool, readDone);
    QFETCH(bool, panelAfter);
    QFETCH(bool, cleared);
    const Journal journal = longJournal();
    writeJournal(journal);
    TrainerWindow& form = openWindow();
    click(form, controls::resultsButton);
    QCOMPARE(listed(), QString());
    if (readDone) {
        // The window's events held back meanwhile: the read ends long before, and its
        // lines wait for the window to take them.
        QThread::sleep(1);
        QCOMPARE(listed(), QString());
    }
    click(form, stop);
    QCOMPARE(panelShown(), panelAfter);
    QCOMPARE(listed(), QString());
    if (cleared) {
        QCOMPARE(setting_->folder.journalText(), std::string("\"\"\r\n"));
    }

    click(form, controls::resultsButton);
    const QString expected = cleared ? QStringLiteral("\n") : journal.listed;
    QTRY_COMPARE_WITH_TIMEOUT(listed(), expected, kListedWithin);
    QTest::qWait(50);  // a frame or two more: nothing follows
    QCOMPARE(listed(), expected);
    QVERIFY(setting_->dialogs.messages.empty());
}

// «Результаты» pressed while the grade's write still waits for the lock another trainer holds:
// the read waits behind the write and lists the grade among the journal's lines. Pressed once
// more while that read is in flight, after another computer has emptied the journal to a short
// one, the second read still comes after the first.
void LongJournalTest::aGradeGivenJustBeforeIsListed_data() {
    QTest::addColumn<bool>("emptiedElsewhere");
    QTest::newRow("pressed once") << false;
    QTest::newRow("pressed again on a journal emptied elsewhere") << true;
}

void LongJournalTest::aGradeGivenJustBeforeIsListed() {
    QFETCH(bool, emptiedElsewhere);
    const Journal journal = longJournal();
    writeJournal(journal);
    TrainerWindow& form = openWindow();
    std::string reason;
    auto lock = quiz::FileLock::take(journalPath(), {}, reason);
    QVERIFY2(lock, reason.c_str());
    const std::string elsewhere = recordLine("С другого компьютера");

    typeInto(form, controls::nameField, "Первый");
    setting_->dialogs.replies = {"1"};
    click(form, controls::registerButton);
    click(form, controls::nextButton);
    click(form, answerButtonName(rightAnswerOnScreen(form)));
    // Once the grade is shown its write waits for the lock: then «Результаты», then the lock
    // is let go.
    bool pressed = false;
    QString listedAtPress = QStringLiteral("(not pressed)");
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (pressed || control<QLineEdit>(form, controls::resultLine).text().isEmpty()) {
            return;
        }
        pressed = true;
        click(form, controls::resultsButton);
        if (emptiedElsewhere) {
            writeJournal(journalOf({elsewhere}));
            click(form, controls::resultsButton);
        }
        listedAtPress = listed();
        QTimer::singleShot(200, this, [&] { lock.reset(); });
    });
    watch.start(10);
    click(form, controls::nextButton);
    watch.stop();
    QVERIFY(pressed);
    QCOMPARE(listedAtPress, QString());
    QVERIFY(panelShown());
    const QString graded = QString::fromStdString(recordLine("Первый")) + u'\n';
    const QString expected = emptiedElsewhere
                                 ? (QString::fromStdString(elsewhere) + u'\n' + graded).repeated(2)
                                 : journal.listed + graded;
    QTRY_COMPARE_WITH_TIMEOUT(listed(), expected, kListedWithin);
    QVERIFY(setting_->dialogs.messages.empty());
}

// The message of the core's failure, shown when the read ends, as the click of a short journal
// shows it at once; the list stays empty.
void LongJournalTest::aFailedReadGivesTheMessageOfAShortJournal_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("readable");
    QTest::newRow("longer than the trainer reads")
        << static_cast<qint64>(quiz::kMaxJournalBytes + 1) << true;
    QTest::newRow("no right to read it")
        << static_cast<qint64>(kJournalBytesReadAtOnce + 1) << false;
}

void LongJournalTest::aFailedReadGivesTheMessageOfAShortJournal() {
    QFETCH(qint64, size);
    QFETCH(bool, readable);
    if (!readable && !permissionsAreEnforced(*home_)) {
        QSKIP("file permissions do not hold for root; the unprivileged run covers this case");
    }
    QFile journal(setting_->folder.journalPath());
    QVERIFY(journal.open(QIODevice::WriteOnly));
    QVERIFY(journal.resize(size));  // a hole: nothing written, at once
    journal.close();
    if (!readable) {
        QVERIFY(journal.setPermissions(QFileDevice::WriteOwner));
    }
    std::string expected = "(read)";
    try {
        quiz::readJournalFile(journalPath());
    } catch (const std::exception& failure) {
        expected = texts::unexpectedFailure(failure.what());
    }
    QVERIFY2(expected.find("Результаты.txt") != std::string::npos, expected.c_str());

    TrainerWindow& form = openWindow();
    click(form, controls::resultsButton);
    QVERIFY(panelShown());
    QVERIFY(setting_->dialogs.messages.empty());
    QTRY_COMPARE_WITH_TIMEOUT(setting_->dialogs.messages.size(), std::size_t{1}, kListedWithin);
    const ShownMessage& shown = setting_->dialogs.messages[0];
    QCOMPARE(shown.prompt, expected);
    QCOMPARE(shown.icon, quiz::MessageIcon::Exclamation);
    QCOMPARE(shown.title, texts::kFailureTitle);
    QCOMPARE(listed(), QString());
}

// Closed with two reads in flight, the window goes at once and leaves the journal whole.
void LongJournalTest::closingTheWindowDuringTheReadLosesNothing() {
    const Journal journal = longJournal();
    writeJournal(journal);
    openWindow();
    click(*form_, controls::resultsButton);
    click(*form_, controls::resultsButton);
    form_->close();
    form_.reset();
    QTest::qWait(50);  // whatever a read left behind would come now

    TrainerWindow& again = openWindow();
    click(again, controls::resultsButton);
    QTRY_COMPARE_WITH_TIMEOUT(listed(), journal.listed, kListedWithin);
    QVERIFY(setting_->dialogs.messages.empty());
}

QTEST_MAIN(LongJournalTest)
#include "long_journal_test.moc"
