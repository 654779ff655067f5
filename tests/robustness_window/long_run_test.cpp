// A long run of the real window: many complete tests of 1 to 100 questions with random answers,
// reveals, hovering, caption switches, results panel openings and clearings. After every step
// the counters and colours, and after every test the grade, the result line, the journal file
// and the results panel, are checked against a count kept here independently of the trainer.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fixed_clock.h"
#include "question_folder.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

// The size of the question set and the highest count a test may ask for. The fourth counter must
// also return to it after newTest.
constexpr int kQuestions = 100;

// Question k's picture is 10 + k pixels wide, so the window's picture tells which is on screen.
int questionOnScreen(QWidget& form) {
    // With no picture on screen the width is 0, as grading checks, so this gives -10 and the range
    // check in answerQuestion catches it.
    return pictureWidth(form) - 10;
}
// The same formula fills the question file and judges the answers, so the right button is known
// without asking the trainer. Question 10 gives (70 + 3) % 4 + 1 = 2; the result stays within 1 to
// 4.
int rightAnswerOf(int question) {
    return (question * 7 + question / 3) % 4 + 1;
}

// The grade of `right` of `given`, from the school table on the whole percentage.
int gradeOf(int right, int given) {
    // Integer division cuts the fraction before the table is applied: 17 of 19 is 89.47, cut to
    // 89, grade 4, while 9 of 10 reaches 90 and gets 5. The count given must not be zero;
    // registration receives at least 1.
    const int percent = 100 * right / given;
    return percent < 50 ? 2 : percent < 70 ? 3 : percent < 90 ? 4 : 5;
}

// The date and time are constant text because the window runs on FixedClock. Spacing matters too,
// as the line is compared character by character.
std::string recordLine(const std::string& name, int given, int right) {
    return name + " : вопросов - " + std::to_string(given) + "(верно -" + std::to_string(right) +
           ") - оценка " + std::to_string(gradeOf(right, given)) + "  (19.12.2024  9:05:07)";
}

// The journal file as its lines should read: each entry quoted, inner quotes doubled, CR LF.
std::string journalFileText(const std::vector<std::string>& entries) {
    // A name of one quote mark comes out doubled inside the outer quotes. An empty entry gives
    // just two quotes and CR LF, which is what a cleared journal is expected to hold.
    std::string text;
    for (const std::string& entry : entries) {
        text += '"';
        for (const char c : entry) {
            text += c;
            if (c == '"') {
                text += '"';
            }
        }
        text += "\"\r\n";
    }
    return text;
}

// The random choices repeat from run to run; TESTOLET_LONG_RUN_SEED picks other ones.
unsigned seed() {
    const char* wanted = std::getenv("TESTOLET_LONG_RUN_SEED");
    // Text without leading digits reads as 0, which is still a usable seed.
    return wanted ? static_cast<unsigned>(std::strtoul(wanted, nullptr, 10)) : 20241219u;
}

// The ordinary suite drives 300 tests, which stays well inside its time on a loaded two-core
// machine; the soak stage asks for 2 000 through TESTOLET_LONG_RUN_TESTS.
int testsToRun() {
    const char* wanted = std::getenv("TESTOLET_LONG_RUN_TESTS");
    const int count = wanted ? std::atoi(wanted) : 0;
    // An unset, non-numeric, zero or negative setting falls back to the default.
    return count > 0 ? count : 300;
}

// Names that could be altered on the way to the journal: quotes need doubling, while outer blanks,
// the tab, the great length and the unusual characters must come through unchanged.
const std::vector<std::string> kNames = {
    "Иванов Иван",      "Петрова \"Катя\", 11Б", "  пробелы  ",     "\"",
    "Ёж\tс табуляцией", std::string(300, 'W'),   "№ 5 € — «ученик»"};

}  // namespace

// One slot drives the whole run, and each helper both acts on the window and updates the expected
// state. For each test the order is registration, answerQuestion once per question, grading,
// sometimes resultsPanel, then newTest. A failed check returns only from the helper it stands in,
// so the driving loop has to ask whether the test has failed.
class LongRunTest : public QObject {
    Q_OBJECT

  private slots:
    void manyCompleteTestsAgreeWithAnIndependentCount();

  private:
    void registration(const std::string& name, int count);
    void answerQuestion(int position, int count);
    void grading();
    void resultsPanel();
    void newTest();
    void expectColours(const QStringList& colours, const char* when);

    // Must stay declared before random_, which is initialised from it; members are initialised in
    // declaration order.
    unsigned seed_ = seed();
    std::mt19937 random_{seed_};
    QuestionFolder folder_;
    ScriptedDialogs dialogs_;
    FixedClock clock_;
    // Declared after dialogs_, to which the window is given a pointer, so that on an early return
    // the window is destroyed first.
    std::unique_ptr<TrainerWindow> form_;

    // The independent count.
    std::vector<std::string> journal_;
    // The text the panel should hold. It carries over between openings, and between tests, for as
    // long as the panel is not closed.
    QString panelText_;
    bool panelOpen_ = false;
    bool digits_ = false;
    std::string name_;
    int count_ = 0;
    int right_ = 0;
    // Questions already met in the current test; registration empties it.
    std::set<int> asked_;
    // These totals only feed the closing summary and take part in no check.
    long long answers_ = 0;
    long long reveals_ = 0;
    long long openings_ = 0;
    long long clearings_ = 0;
};

// Every call advances the shared generator, so an added, removed or moved draw changes all later
// choices for the same seed.
bool chance(std::mt19937& random, double p) {
    return std::bernoulli_distribution(p)(random);
}

void LongRunTest::expectColours(const QStringList& colours, const char* when) {
    const QStringList actual = answerColours(*form_);
    if (actual != colours) {
        // QFAIL leaves only this function; the caller carries on with its next step.
        QFAIL(qPrintable(QStringLiteral("%1: colours %2, expected %3")
                             .arg(when, actual.join(' '), colours.join(' '))));
    }
}

void LongRunTest::registration(const std::string& name, int count) {
    TrainerWindow& form = *form_;
    name_ = name;
    count_ = count;
    right_ = 0;
    asked_.clear();
    control<QLineEdit>(form, controls::nameField).setText(QString::fromStdString(name));
    // Now and then the count is typed with blanks inside and around the digits.
    std::string typed = std::to_string(count);
    // For example 57 is typed as " 5 7" and a tab, and 5 as " 5 " and a tab. The fourth counter
    // below proves that the blanks were ignored.
    if (chance(random_, 0.2)) {
        typed = " " + typed.substr(0, 1) + " " + typed.substr(1) + "\t";
    }
    // The reply must be queued before the click, because the count is asked for while the click is
    // handled.
    dialogs_.replies = {typed};
    click(form, controls::registerButton);
    // The messages are not emptied between tests, so this also proves that no earlier step of the
    // run raised one.
    QCOMPARE(dialogs_.messages.size(), std::size_t{0});
    QCOMPARE(stageDifferences(form, Stage::Registered), QString());
    QCOMPARE(counters(form), QStringList({"0", "0", "0", QString::number(count)}));
}

void LongRunTest::answerQuestion(int position, int count) {
    TrainerWindow& form = *form_;
    click(form, controls::nextButton);
    QCOMPARE(stageDifferences(form, Stage::Asking), QString());
    expectColours({neutral, neutral, neutral, neutral}, "a new question");
    const int question = questionOnScreen(form);
    QVERIFY2(question >= 1 && question <= kQuestions, "a question's picture is shown");
    // insert reports false for a number already in the set, which is how a repeat shows up.
    QVERIFY2(asked_.insert(question).second, "no question comes twice in one test");
    if (chance(random_, 0.2)) {
        const int over = std::uniform_int_distribution(1, 4)(random_);
        // Hovering comes before the answer, while the frames still react. The button answered
        // below is drawn separately and may be another one.
        moveOver(form, answerButtonName(over));
        expectColours(coloursWith(over, hovered), "hovering");
    }
    if (chance(random_, 0.03)) {
        // Flipping the flag first makes the click choose the option not in force. Buttons are
        // addressed by position, so the later checks hold under either caption style.
        digits_ = !digits_;
        click(form, digits_ ? controls::digitOption : controls::letterOption);
    }

    const int k = std::uniform_int_distribution(1, 4)(random_);
    const bool isRight = k == rightAnswerOf(question);
    right_ += isRight ? 1 : 0;
    ++answers_;
    click(form, answerButtonName(k));
    // The order is answered, right, wrong, total. The wrong count is derived: at position 7 with 5
    // right it must be 2.
    QCOMPARE(counters(form),
             QStringList({QString::number(position), QString::number(right_),
                          QString::number(position - right_), QString::number(count)}));
    QStringList colours = coloursWith(k, isRight ? green : red);
    expectColours(colours, "after the answer");
    const bool last = position == count;
    QCOMPARE(stageDifferences(form, last ? Stage::AnsweredLast : Stage::AnsweredQuestionsLeft),
             QString());
    if (chance(random_, 0.1)) {
        moveOver(form, answerButtonName(std::uniform_int_distribution(1, 4)(random_)));
        expectColours(colours, "hovering over a disabled frame");
    }
    if (chance(random_, 0.25)) {
        ++reveals_;
        click(form, controls::revealButton);
        // Answers count from 1 and the list from 0. After a wrong 3 where 1 is right, button 3
        // stays red and button 1 turns green; after a right answer nothing changes.
        colours[rightAnswerOf(question) - 1] = green;
        expectColours(colours, "after the reveal");
        // A reveal must not be counted as a right answer.
        QCOMPARE(control<QLineEdit>(form, controls::rightCount).text(), QString::number(right_));
    }
    if (chance(random_, 0.01)) {
        resultsPanel();  // the panel in the middle of a test changes nothing of the test
    }
}

void LongRunTest::grading() {
    TrainerWindow& form = *form_;
    // With every question answered, the same button that brought up questions now ends the test.
    click(form, controls::nextButton);
    QCOMPARE(stageDifferences(form, Stage::Finished), QString());
    QCOMPARE(dialogs_.messages.size(), std::size_t{0});
    const QString expected =
        QStringLiteral("Тест закончен, оценка - %1").arg(gradeOf(right_, count_));
    QCOMPARE(control<QLineEdit>(form, controls::resultLine).text(), expected);
    QCOMPARE(pictureWidth(form), 0);
    expectColours({neutral, neutral, neutral, neutral}, "after grading");
    // The record is added first, so the comparison covers the whole file and also proves that
    // older entries were kept.
    journal_.push_back(recordLine(name_, count_, right_));
    QCOMPARE(folder_.journalText(), journalFileText(journal_));
}

void LongRunTest::resultsPanel() {
    TrainerWindow& form = *form_;
    ++openings_;
    click(form, controls::resultsButton);
    for (const std::string& entry : journal_) {
        // Appended, not assigned: opening the panel again without closing it lists the journal
        // once more, so three entries opened twice make six lines. The empty entry of a cleared
        // journal adds a blank line.
        panelText_ += QString::fromStdString(entry) + '\n';
    }
    panelOpen_ = true;
    QVERIFY(control(form, controls::resultsPanel).isVisibleTo(&form));
    QVERIFY(!control(form, controls::resultLine).isVisibleTo(&form));
    QCOMPARE(control<QPlainTextEdit>(form, controls::resultsText).toPlainText(), panelText_);
    if (chance(random_, 0.3)) {
        ++clearings_;
        click(form, controls::clearJournalButton);
        // Clearing leaves one empty entry rather than an empty file, and later records follow it.
        journal_ = {""};
        panelText_.clear();
        QCOMPARE(control<QPlainTextEdit>(form, controls::resultsText).toPlainText(), QString());
        QCOMPARE(folder_.journalText(), journalFileText(journal_));
    }
    // In the remaining cases the panel stays open while the run goes on, and its text is kept for
    // the next opening.
    if (chance(random_, 0.7)) {
        click(form, controls::closeResultsButton);
        panelText_.clear();
        panelOpen_ = false;
        QVERIFY(!control(form, controls::resultsPanel).isVisibleTo(&form));
    }
    QCOMPARE(control<QPlainTextEdit>(form, controls::resultsText).toPlainText(), panelText_);
}

void LongRunTest::newTest() {
    TrainerWindow& form = *form_;
    click(form, controls::newTestButton);
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
    QCOMPARE(counters(form), QStringList({"0", "0", "0", QString::number(kQuestions)}));
    // The name survives a new test, although the counters go back to the whole set.
    QCOMPARE(control<QLineEdit>(form, controls::nameField).text(), QString::fromStdString(name_));
}

void LongRunTest::manyCompleteTestsAgreeWithAnIndependentCount() {
    std::vector<QuestionLine> questions;
    for (int k = 1; k <= kQuestions; ++k) {
        const QString picture = QStringLiteral("q%1.png").arg(k);
        // Widths run from 11 to 110, each one unique, which is what lets questionOnScreen tell the
        // questions apart.
        folder_.writePicture(picture, {10 + k, 6});
        questions.push_back({picture.toStdString(), rightAnswerOf(k)});
    }
    folder_.writeQuestions("Долгий прогон", questions);
    // An entry from before the run, so that the first grading must append to an existing journal
    // instead of replacing it.
    journal_ = {"Раньше : вопросов - 5(верно -5) - оценка 5  (18.12.2024  8:00:00)"};
    folder_.writeJournal(journal_);

    form_ = std::make_unique<TrainerWindow>(folder_.path(), &dialogs_, clock_);
    QVERIFY(showWindow(*form_));
    const int tests = testsToRun();
    for (int test = 1; test <= tests; ++test) {
        const std::string& name =
            kNames[std::uniform_int_distribution<std::size_t>(0, kNames.size() - 1)(random_)];
        registration(name, std::uniform_int_distribution(1, kQuestions)(random_));
        for (int position = 1; position <= count_; ++position) {
            answerQuestion(position, count_);
            // A failure in registration is caught here too, since at least one question always
            // follows it. The seed printed below lets the same run be repeated.
            if (QTest::currentTestFailed()) {
                qWarning("failed in test %d at question %d (seed %u)", test, position, seed_);
                return;
            }
        }
        grading();
        if (chance(random_, 0.1)) {
            resultsPanel();
        }
        newTest();
        // Catches what failed in grading, resultsPanel or newTest before another test builds on a
        // wrong state.
        if (QTest::currentTestFailed()) {
            qWarning("failed in test %d (seed %u)", test, seed_);
            return;
        }
    }
    qInfo("seed %u, %d tests: %lld answers, %lld reveals, %lld panel openings, %lld clearings",
          seed_, tests, answers_, reveals_, openings_, clearings_);
    form_.reset();
}

QTEST_MAIN(LongRunTest)
#include "long_run_test.moc"
