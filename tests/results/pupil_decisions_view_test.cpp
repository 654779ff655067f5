// The teacher's decisions on names through the results window's own widgets: the suggestions
// tab, its two answers, merging chosen rows and splitting one; each saved in «Ученики.txt» and
// found again when the folder is opened anew.
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "qt_bridge/qt_path.h"
#include "quiz/class_results/pupil_decisions.h"
#include "quiz/journal/journal.h"
#include "quiz/text/text_codec.h"
#include "results/results_window.h"

namespace fs = std::filesystem;
using testolet::results::ResultsWindow;

namespace {

// The count of right answers and the day vary; the ten questions, the grade and the time are
// fixed. The CRLF ends the record, so calls can be joined with + into one journal.
std::string record(const std::string& name, int right, int day) {
    return "\"" + name + " : вопросов - 10(верно -" + std::to_string(right) + ") - оценка 4  (" +
           std::to_string(day) + ".12.2026  9:05:07)\"\r\n";
}

// Binary mode keeps the bytes as saved. A file that cannot be opened gives an empty string, so a
// later search in it fails the test.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and they share one folder whose journal
// is written once. The decisions file outlives the slot that wrote it, so the second and third
// tests remove it before they open a window.
class PupilDecisionsViewTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    fs::path folder_;

    // The widgets are found by object name, since the test has no other handle on the window's
    // inside. findChild gives null for an unknown name and the callers use the result unchecked,
    // so renaming a widget means changing these strings too.
    static QTableView* pupils(ResultsWindow& window) {
        return window.findChild<QTableView*>(QStringLiteral("pupilTable"));
    }
    static QTableWidget* suggestions(ResultsWindow& window) {
        return window.findChild<QTableWidget*>(QStringLiteral("suggestionsTable"));
    }
    static QPushButton* button(ResultsWindow& window, const char* name) {
        return window.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // «name tests» of each row, in the table's order (by name).
    static QStringList rows(ResultsWindow& window) {
        // Column 0 holds the name and column 2 the number of tests; joined, they let one list
        // comparison check the names, the counts and the order together.
        QStringList shown;
        QAbstractItemModel* model = pupils(window)->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            shown << model->data(model->index(row, 0)).toString() + QLatin1Char(' ') +
                         model->data(model->index(row, 2)).toString();
        }
        return shown;
    }
    // The pairs come in the table's own order, and the tests rely on that order when they pick a
    // suggestion by row number.
    static QStringList offered(ResultsWindow& window) {
        QStringList pairs;
        QTableWidget* table = suggestions(window);
        for (int row = 0; row < table->rowCount(); ++row) {
            pairs << table->item(row, 0)->text() + QStringLiteral(" | ") +
                         table->item(row, 1)->text();
        }
        return pairs;
    }
    // Replaces the selection with the named rows, looking each one up by its shown name because
    // row numbers shift after a merge or a split.
    static void chooseRows(ResultsWindow& window, const QStringList& names) {
        QTableView* table = pupils(window);
        table->clearSelection();
        QAbstractItemModel* model = table->model();
        for (const QString& name : names) {
            int row = -1;
            // The search runs upwards without stopping, so the topmost row wins if a name is shown
            // more than once.
            for (int i = model->rowCount() - 1; i >= 0; --i) {
                if (model->data(model->index(i, 0)).toString() == name) {
                    row = i;
                }
            }
            // A failed check leaves just this helper: the test is marked as failed, but its caller
            // goes on.
            QVERIFY2(row >= 0, qPrintable(name));
            // Select without Clear adds to the rows already chosen, which merging two rows needs;
            // Rows widens the single index to its whole row.
            table->selectionModel()->select(
                table->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

  private slots:
    // Seven records for five rows: the first, second and last are one pupil in two spellings and
    // fold together without any decision, giving 3 tests, while the other four stay single.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        folder_ = testolet::fsPath(dir_.path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a window reads it.
        std::ofstream(folder_ / quiz::kJournalFileName, std::ios::binary)
            << quiz::encodeWindows1251(
                   record("Петров Илья 11А", 7, 1) + record("петров Илья11a", 8, 2) +
                   record("Птров Илья 11А", 5, 3) + record("Петров Илья", 6, 4) +
                   record("Сидорова Аня 11А", 9, 5) + record("Сидорова Анна 11А", 9, 6) +
                   record("Петров Илья 11А", 9, 7))
                   .bytes;
    }

    void answersToTheSuggestionsAreKept() {
        ResultsWindow window;
        window.openFolder(folder_);
        // The counts add up to the seven records: 1 + 3 + 1 + 1 + 1.
        QCOMPARE(rows(window),
                 (QStringList{"Петров Илья 1", "Петров Илья 11А 3", "Птров Илья 11А 1",
                              "Сидорова Анна 11А 1", "Сидорова Аня 11А 1"}));
        QCOMPARE(offered(window),
                 (QStringList{"Петров Илья 11А — тестов: 3 | Птров Илья 11А — тестов: 1",
                              "Сидорова Аня 11А — тестов: 1 | Сидорова Анна 11А — тестов: 1",
                              "Петров Илья 11А — тестов: 3 | Петров Илья — тестов: 1"}));
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("detailTabs"));
        // The tab's page is the table's parent, so indexOf is asked for the parent and not for the
        // table itself.
        QCOMPARE(tabs->tabText(tabs->indexOf(suggestions(window)->parentWidget())),
                 QStringLiteral("Возможно, это один ученик (3)"));

        // The button works on the selected suggestion, so the row is selected first. Accepting row
        // 0 joins 3 tests and 1 test into a row of 4 and takes the misspelt name out of the table.
        suggestions(window)->selectRow(0);
        QTest::mouseClick(button(window, "acceptSuggestionButton"), Qt::LeftButton);
        QCOMPARE(rows(window), (QStringList{"Петров Илья 1", "Петров Илья 11А 4",
                                            "Сидорова Анна 11А 1", "Сидорова Аня 11А 1"}));
        // The accepted pair has left the list, so row 0 is now what used to be the second
        // suggestion.
        suggestions(window)->selectRow(0);  // the two Сидоровы are sisters
        QTest::mouseClick(button(window, "rejectSuggestionButton"), Qt::LeftButton);
        // The remaining suggestion is refreshed as well: its first name now counts 4 tests, not 3.
        QCOMPARE(offered(window),
                 (QStringList{"Петров Илья 11А — тестов: 4 | Петров Илья — тестов: 1"}));
        // A rejection joins nothing, so the four rows left by the merge remain.
        QCOMPARE(rows(window).size(), 4);

        const std::string saved = readFile(folder_ / quiz::kPupilDecisionsFileName);
        QVERIFY2(
            saved.find("Один ученик: «Петров Илья 11А» и «Птров Илья 11А»") != std::string::npos,
            saved.c_str());
        QVERIFY2(saved.find("Разные ученики: «Сидорова Аня 11А» и «Сидорова Анна 11А»") !=
                     std::string::npos,
                 saved.c_str());

        // A second window has nothing but the folder to go by, so equal rows and suggestions show
        // that both answers were read back from the file.
        ResultsWindow again;
        again.openFolder(folder_);
        QCOMPARE(rows(again), rows(window));
        QCOMPARE(offered(again), offered(window));
    }

    void rowsAreMergedAndSplitByHand() {
        // Drops the answers of the previous test. fs::remove just returns false when there is no
        // such file, so this test can also run by itself.
        fs::remove(folder_ / quiz::kPupilDecisionsFileName);
        ResultsWindow window;
        window.openFolder(folder_);
        chooseRows(window, {"Петров Илья", "Птров Илья 11А"});
        QTest::mouseClick(button(window, "mergeButton"), Qt::LeftButton);
        // The merged row has 1 + 1 = 2 tests under the correctly spelt name, though no suggestion
        // had paired these two.
        QCOMPARE(rows(window), (QStringList{"Петров Илья 2", "Петров Илья 11А 3",
                                            "Сидорова Анна 11А 1", "Сидорова Аня 11А 1"}));

        // «Петров Илья 11А» and «петров Илья11a» are one row by themselves: split, each
        // spelling stands alone.
        chooseRows(window, {"Петров Илья 11А"});
        QTest::mouseClick(button(window, "splitButton"), Qt::LeftButton);
        // Sorted here by character code so that the check does not depend on where the table puts
        // a small first letter: capitals come first, and «11А 2» precedes a bare «2».
        QStringList split = rows(window);
        split.sort();
        QCOMPARE(split, (QStringList{"Петров Илья 11А 2", "Петров Илья 2", "Сидорова Анна 11А 1",
                                     "Сидорова Аня 11А 1", "петров Илья11a 1"}));
        const std::string saved = readFile(folder_ / quiz::kPupilDecisionsFileName);
        QVERIFY2(saved.find("Отдельно: «петров Илья11a»") != std::string::npos, saved.c_str());
        // The earlier merge must still be in the file after the split: saving one decision may not
        // drop another.
        QVERIFY2(saved.find("Один ученик: «Петров Илья» и «Птров Илья 11А»") != std::string::npos,
                 saved.c_str());
    }

    // The list's spelling on the rows, its pupil without a test shown with none.
    void aClassListIsImported() {
        fs::remove(folder_ / quiz::kPupilDecisionsFileName);
        // The list lies outside the set's folder, so reopening that folder later cannot depend on
        // it.
        QTemporaryDir lists;
        const QString list = lists.filePath(QStringLiteral("11А.txt"));
        std::ofstream(testolet::fsPath(list), std::ios::binary)
            << quiz::encodeWindows1251("Петров Илья\r\nБорисов Тимофей Сергеевич\r\n").bytes;
        ResultsWindow window;
        window.openFolder(folder_);
        // An empty string means success; otherwise the method returns the message for the teacher.
        QCOMPARE(window.importClassList(list, QStringLiteral("11а")), QString());
        // The class given as «11а» completes the listed names, so the first one belongs to the
        // existing 11А row with 3 tests and the row without a class keeps its 1. The second has no
        // record and appears with 0, without the patronymic.
        QCOMPARE(rows(window),
                 (QStringList{"Борисов Тимофей 11А 0", "Петров Илья 1", "Петров Илья 11А 3",
                              "Птров Илья 11А 1", "Сидорова Анна 11А 1", "Сидорова Аня 11А 1"}));
        QVERIFY(readFile(folder_ / quiz::kPupilDecisionsFileName)
                    .find("В списке: «Борисов Тимофей 11А»") != std::string::npos);
        ResultsWindow again;
        again.openFolder(folder_);
        QCOMPARE(rows(again), rows(window));

        // A lone line break makes a readable file with no names in it, a different failure from
        // the missing file below.
        const QString empty = lists.filePath(QStringLiteral("пусто.txt"));
        std::ofstream(testolet::fsPath(empty)) << "\n";
        QCOMPARE(window.importClassList(empty, QString()),
                 QStringLiteral("В файле нет ни одного ученика: список не добавлен."));
        // A missing file gives two sentences: that it was not read and that nothing was added.
        QCOMPARE(window.importClassList(lists.filePath(QStringLiteral("нет.txt")), QString()),
                 QStringLiteral("«нет.txt» — не файл со списком; список не прочитан.\nВ файле "
                                "нет ни одного ученика: список не добавлен."));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PupilDecisionsViewTest)
#include "pupil_decisions_view_test.moc"
