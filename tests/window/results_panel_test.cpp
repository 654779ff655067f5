// The results panel: "Результаты", "Закрыть" and "Очистить" over the journal.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "question_folder.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/list_filling.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

// Drives a real trainer window by clicking its buttons and compares the text of the results list
// and the visibility of its panel with a journal written to a scratch folder. Each test fills the
// folder first, then builds and shows the window, then clicks. All of them draw on one shared
// setting that holds the folder, the scripted dialogs and the clock, and it is renewed before
// every test and data row. Opening appends the journal to the list, while closing and clearing
// empty it, so the order of clicks decides what is expected.
QString listed(QWidget& form) {
    return control<QPlainTextEdit>(form, controls::resultsText).toPlainText();
}
// Visibility is asked relative to the form, so the answer depends on the panel and the parents
// between it and the form, not on whether the form itself is on the screen.
bool panelShown(QWidget& form) {
    return control(form, controls::resultsPanel).isVisibleTo(&form);
}

}  // namespace

class ResultsPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void listsTheJournal_data();
    void listsTheJournal();
    void closeEmptiesTheList();
    void clearEmptiesJournalAndListAndKeepsThePanel();
    void openingHidesTheResultLineForGood();
    void aLongJournalIsListedWholeAndClosingOrClearingStopsIt_data();
    void aLongJournalIsListedWholeAndClosingOrClearingStopsIt();

  private:
    // The window under test is given the folder path, the dialogs and the clock from here, so the
    // setting must outlive it. Each test keeps its window as a local variable, which is gone
    // before init replaces the setting.
    std::unique_ptr<Setting> setting_;
};

// Qt Test calls this before each data row as well as before each plain test, so a journal written
// for one row cannot leak into the next.
void ResultsPanelTest::init() {
    setting_ = std::make_unique<Setting>();
}

void ResultsPanelTest::listsTheJournal_data() {
    QTest::addColumn<bool>("journalExists");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("list");
    const QString twoLines = QStringLiteral("Иванов : вопросов - 3\nПетрова, 11Б : вопросов - 5\n");
    QTest::newRow("no journal yet: an empty list") << false << 1 << QString();
    QTest::newRow("two entries, comma kept") << true << 1 << twoLines;
    // A second press without closing appends to what is listed: two entries pressed twice give
    // four lines, not two.
    QTest::newRow("pressed twice: listed twice") << true << 2 << twoLines + twoLines;
}

void ResultsPanelTest::listsTheJournal() {
    QFETCH(bool, journalExists);
    QFETCH(int, presses);
    QFETCH(QString, list);
    if (journalExists) {
        setting_->folder.writeJournal({"Иванов : вопросов - 3", "Петрова, 11Б : вопросов - 5"});
    }
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    for (int i = 0; i < presses; ++i) {
        click(form, controls::resultsButton);
    }
    QVERIFY(panelShown(form));
    QCOMPARE(listed(form), list);
    // A missing journal counts as an empty one, so even the first row must open the panel without
    // a message box.
    QVERIFY(setting_->dialogs.messages.empty());
}

void ResultsPanelTest::closeEmptiesTheList() {
    setting_->folder.writeJournal({"Иванов : вопросов - 3"});
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    click(form, controls::resultsButton);
    click(form, controls::closeResultsButton);
    QVERIFY(!panelShown(form));
    QCOMPARE(listed(form), QString());
    click(form, controls::resultsButton);
    // One copy of the entry, not two, shows that closing really emptied the list, since a repeated
    // opening would otherwise append to the old text.
    QCOMPARE(listed(form), QStringLiteral("Иванов : вопросов - 3\n"));
}

void ResultsPanelTest::clearEmptiesJournalAndListAndKeepsThePanel() {
    setting_->folder.writeJournal({"Иванов : вопросов - 3"});
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    click(form, controls::resultsButton);
    click(form, controls::clearJournalButton);
    QVERIFY(panelShown(form));
    QCOMPARE(listed(form), QString());
    // Clearing leaves a file with one quoted empty entry and its line end, not a file of zero
    // bytes. That entry is why the next opening lists a single blank line.
    QCOMPARE(setting_->folder.journalText(), std::string("\"\"\r\n"));
    click(form, controls::resultsButton);  // the emptied journal holds one empty entry
    QCOMPARE(listed(form), QStringLiteral("\n"));
}

void ResultsPanelTest::openingHidesTheResultLineForGood() {
    // The reply answers the question count asked at registration, so one answered question already
    // finishes the test and puts a record in the journal.
    setting_->dialogs.replies = {"1"};
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    typeInto(form, controls::nameField, "Иванов");
    click(form, controls::registerButton);
    click(form, controls::nextButton);
    click(form, controls::answer1);
    click(form, controls::nextButton);
    QCOMPARE(stageDifferences(form, Stage::Finished), QString());
    // Taken before the panel opens, to prove later that opening and closing it leaves the counters
    // as they were.
    const QStringList counted = counters(form);

    click(form, controls::resultsButton);
    QVERIFY(!control(form, controls::resultLine).isVisibleTo(&form));
    QCOMPARE(control<QLineEdit>(form, controls::resultLine).text(), QString());
    // The expected text stops before the number of right answers, because button 1 may be right or
    // wrong for the question drawn.
    QVERIFY(listed(form).startsWith(QStringLiteral("Иванов : вопросов - 1(верно -")));
    click(form, controls::closeResultsButton);
    QVERIFY(!control(form, controls::resultLine).isVisibleTo(&form));
    QCOMPARE(counters(form), counted);
    QVERIFY(control(form, controls::newTestButton).isEnabled());
}

// A journal far longer than the list takes at once, yet short enough to be read in the frame
// that shows the panel: the panel shows its first lines at once and all of them in order soon
// after; closing or emptying the list before then leaves it empty.
void ResultsPanelTest::aLongJournalIsListedWholeAndClosingOrClearingStopsIt_data() {
    QTest::addColumn<QString>("stop");
    QTest::newRow("Закрыть") << QString(controls::closeResultsButton);
    QTest::newRow("Очистить") << QString(controls::clearJournalButton);
}

void ResultsPanelTest::aLongJournalIsListedWholeAndClosingOrClearingStopsIt() {
    QFETCH(QString, stop);
    std::vector<std::string> entries;
    QString whole;
    for (int i = 1; i <= 20000; ++i) {  // short lines: under 240 KB
        entries.push_back("Ия " + std::to_string(i));
        whole += QString::fromStdString(entries.back()) + u'\n';
    }
    setting_->folder.writeJournal(entries);
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    const auto& list = control<QPlainTextEdit>(form, controls::resultsText);
    click(form, controls::resultsButton);
    QVERIFY(panelShown(form));
    // This must be checked straight after the click, before the event loop can add the remaining
    // lines.
    QVERIFY(linesWaiting(list));
    QVERIFY(!listed(form).isEmpty());
    // An empty text is a prefix of every text, so this check means something only because the list
    // was just found not empty.
    QVERIFY(whole.startsWith(listed(form)));
    QTRY_COMPARE_WITH_TIMEOUT(listed(form), whole, 60000);

    // Closing first empties the full list, so the next opening starts a new filling that can be
    // interrupted halfway. The check for waiting lines then proves that the stop comes while lines
    // are still due.
    click(form, controls::closeResultsButton);
    click(form, controls::resultsButton);
    QVERIFY(linesWaiting(list));
    click(form, stop);
    QVERIFY(!linesWaiting(list));
    // Runs the event loop for a while, so that a batch still scheduled would have time to append
    // its lines. Comparing at once could pass even if the filling had not been stopped.
    QTest::qWait(50);
    QCOMPARE(listed(form), QString());
    QVERIFY(setting_->dialogs.messages.empty());
}

QTEST_MAIN(ResultsPanelTest)
#include "results_panel_test.moc"
