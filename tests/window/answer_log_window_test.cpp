// The window records each asked question of a graded test in the set's answer log.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "fixed_clock.h"
#include "question_folder.h"
#include "quiz/journal/answer_log.h"
#include "quiz/journal/journal.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

// Drives the window through whole tests, then reads the log back from the disk, so the checks
// cover what was written and not what the window holds in memory.
class AnswerLogWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void aGradedTestLogsEachQuestionAsThePupilAnsweredIt();
    void aTestLeftUngradedLogsNothing();
    void aLogThatCannotBeWrittenSaysTheGradeIsSaved();
};

namespace {

// A file that is missing or cannot be opened gives an empty string. That lets the log be asked for
// before it exists: it then parses to no answers.
std::string fileBytes(const QuestionFolder& folder, const QString& name) {
    QFile file(folder.file(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

quiz::AnswerLog logOf(const QuestionFolder& folder) {
    return quiz::parseAnswerLog(fileBytes(folder, QStringLiteral("Ответы.csv")));
}

// Shows the next question after the clock moved on to `shown`, answers it at `answered`.
int answerNext(TrainerWindow& form, FixedClock& clock, float shown, float answered, bool right) {
    clock.seconds = shown;
    click(form, controls::nextButton);
    // Read only after the click, because the right answer belongs to the question now on the
    // screen.
    const int key = rightAnswerOnScreen(form);
    clock.seconds = answered;
    // Picks a wrong answer by moving to the next of three: 1 gives 2, 2 gives 3 and 3 gives 1. The
    // result never equals the right answer as long as that lies between 1 and 3.
    const int chosen = right ? key : key % 3 + 1;
    click(form, answerButtonName(chosen));
    return chosen;
}

}  // namespace

void AnswerLogWindowTest::aGradedTestLogsEachQuestionAsThePupilAnsweredIt() {
    Setting setting;
    setting.dialogs.replies = {"3"};
    TrainerWindow form(setting.folder.path(), &setting.dialogs, setting.clock);
    QVERIFY(showWindow(form));
    typeInto(form, controls::nameField, "Иванов Пётр 9А");
    click(form, controls::registerButton);

    int chosen[3];
    chosen[0] = answerNext(form, setting.clock, 100, 104.5f, true);
    chosen[1] = answerNext(form, setting.clock, 110, 131, false);
    // Pressed after the second answer and before the third question, so only the second record may
    // be marked as revealed.
    click(form, controls::revealButton);  // «Верный ответ» for the second
    chosen[2] = answerNext(form, setting.clock, 140, 141, true);
    QVERIFY(logOf(setting.folder).answers.empty());  // nothing before «Оценка»
    click(form, controls::nextButton);

    const quiz::AnswerLog log = logOf(setting.folder);
    QVERIFY(log.skipped.empty());
    QCOMPARE(log.answers.size(), std::size_t{3});
    // The time from showing to answering: 104.5 - 100, 131 - 110 and 141 - 140. The pauses between
    // questions, such as 104.5 to 110, must not be counted.
    const double seconds[3] = {4.5, 21, 1};
    for (int i = 0; i < 3; ++i) {
        const quiz::AnsweredQuestion& answer = log.answers[static_cast<std::size_t>(i)];
        QCOMPARE(answer.pupil, std::string("Иванов Пётр 9А"));
        QCOMPARE(answer.date, std::string("19.12.2024"));
        QCOMPARE(answer.time, std::string("9:05:07"));
        QCOMPARE(answer.title, std::string("Механика"));
        // The place is the order of asking, counted from 1. The picture is not tied to it but
        // looked up through the right answer, so the check holds in whatever order the questions
        // come.
        QCOMPARE(answer.place, i + 1);
        // The pictures tell the right answer: q1.png has 1, q2.png 2, q3.png 3.
        QCOMPARE(answer.picture, "q" + std::to_string(answer.right) + ".png");
        // The expected hash is taken from the picture's bytes in the folder, so the record must
        // match that very file and not just its name.
        QCOMPARE(answer.pictureHash, quiz::contentHash(fileBytes(
                                         setting.folder, QString::fromStdString(answer.picture))));
        QCOMPARE(answer.chosen, chosen[i]);
        QCOMPARE(answer.isRight(), i != 1);
        QCOMPARE(answer.revealed, i == 1);
        QCOMPARE(answer.seconds, seconds[i]);
    }
    QVERIFY(setting.dialogs.messages.empty());

    // The next pupil's test adds its own lines.
    click(form, controls::newTestButton);
    setting.dialogs.replies = {"1"};
    control<QLineEdit>(form, controls::nameField).clear();
    typeInto(form, controls::nameField, "Б");
    click(form, controls::registerButton);
    answerNext(form, setting.clock, 200, 201, true);
    click(form, controls::nextButton);
    // Three records from the first test and one from this one: the log is added to, not replaced,
    // and the newest record is last.
    QCOMPARE(logOf(setting.folder).answers.size(), std::size_t{4});
    QCOMPARE(logOf(setting.folder).answers[3].pupil, std::string("Б"));
}

void AnswerLogWindowTest::aTestLeftUngradedLogsNothing() {
    Setting setting;
    setting.dialogs.replies = {"3"};
    {
        // The inner block destroys the window before the check, so a log written while closing
        // would be found too.
        TrainerWindow form(setting.folder.path(), &setting.dialogs, setting.clock);
        QVERIFY(showWindow(form));
        typeInto(form, controls::nameField, "Иванов");
        click(form, controls::registerButton);
        answerNext(form, setting.clock, 100, 101, true);
        answerNext(form, setting.clock, 102, 103, false);
    }
    QVERIFY(!QFile::exists(setting.folder.file(QStringLiteral("Ответы.csv"))));
}

void AnswerLogWindowTest::aLogThatCannotBeWrittenSaysTheGradeIsSaved() {
    Setting setting;
    setting.dialogs.replies = {"1"};
    // A folder under the log's name makes writing fail even for root, whom file permissions would
    // not stop.
    QVERIFY(QDir(setting.folder.file(QString())).mkdir(QStringLiteral("Ответы.csv")));
    TrainerWindow form(setting.folder.path(), &setting.dialogs, setting.clock);
    QVERIFY(showWindow(form));
    typeInto(form, controls::nameField, "Иванов");
    click(form, controls::registerButton);
    answerNext(form, setting.clock, 100, 101, true);
    click(form, controls::nextButton);
    QCOMPARE(setting.dialogs.messages.size(), std::size_t{1});
    QVERIFY(setting.dialogs.messages[0].prompt.starts_with(
        "Результат записан в журнал, но ответы теста не записаны в"));
    // The journal must hold the grade although the log failed, as the message claims.
    QCOMPARE(quiz::readJournalFile(setting.folder.path() / "Результаты.txt").size(),
             std::size_t{1});
}

QTEST_MAIN(AnswerLogWindowTest)
#include "answer_log_window_test.moc"
