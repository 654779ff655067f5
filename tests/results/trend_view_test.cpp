// Who is falling behind, at a glance in the results window: the trend column sorted, the
// minimum of tests, and the class charts of the chosen pupil's own class whatever the filter.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "qt_bridge/qt_path.h"
#include "quiz/journal/journal.h"
#include "quiz/text/text_codec.h"
#include "results/pupil_table_model.h"
#include "results/results_window.h"

namespace fs = std::filesystem;
using testolet::results::PupilTableModel;
using testolet::results::ResultsWindow;

namespace {

// One line per number in rightOfTen, on consecutive days from the first of November, so the order
// of the vector is the order in time. All the lines carry the same grade: only the share of right
// answers moves.
std::string tests(const std::string& name, const std::vector<int>& rightOfTen, int grade) {
    std::string lines;
    int day = 1;
    for (const int right : rightOfTen) {
        lines += "\"" + name + " : вопросов - 10(верно -" + std::to_string(right) + ") - оценка " +
                 std::to_string(grade) + "  (" + std::to_string(day++) + ".11.2026  9:05:07)\"\r\n";
    }
    return lines;
}

}  // namespace

// The folder is written once and only read after that; each test opens a window of its own on it.
class TrendViewTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    static QTableView* table(ResultsWindow& window) {
        return window.findChild<QTableView*>(QStringLiteral("pupilTable"));
    }
    // The row is the one shown at the moment, after sorting and the minimum of tests.
    static QString cell(ResultsWindow& window, int row, int column) {
        QAbstractItemModel* model = table(window)->model();
        return model->data(model->index(row, column)).toString();
    }

  private slots:
    // One pupil falls, one rises, one stays level and one has a single test. Three are in 11А and
    // one in 10В, which the class chart must leave out.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        std::ofstream(testolet::fsPath(dir_.path()) / quiz::kJournalFileName, std::ios::binary)
            << quiz::encodeWindows1251(
                   tests("Борисов Тимофей 11А", {8, 8, 7, 8, 7, 8, 4, 4, 5}, 3) +
                   tests("Гусева Виктория 11А", {6, 7, 7, 8, 8, 9}, 4) +
                   tests("Орлова Мария 10В", {9, 9, 9, 9}, 5) + tests("Новенький 11А", {10}, 5))
                   .bytes;
    }

    void theFallingPupilComesFirstAndFragmentsCanBeLeftOut() {
        ResultsWindow window;
        window.openFolder(testolet::fsPath(dir_.path()));
        table(window)->sortByColumn(PupilTableModel::Trend, Qt::AscendingOrder);
        QCOMPARE(cell(window, 0, PupilTableModel::Name), QStringLiteral("Борисов Тимофей 11А"));
        // The last three tests average 43,3 % and the six before them 76,7 %, a difference of
        // −33,3.
        QCOMPARE(cell(window, 0, PupilTableModel::Trend), QStringLiteral("−33,3 снижение"));
        QCOMPARE(cell(window, 1, PupilTableModel::Trend), QStringLiteral("0,0"));
        // A pupil without a trend comes after those with one, below Гусева's +15,0.
        QCOMPARE(cell(window, 3, PupilTableModel::Trend), QStringLiteral("—"));  // one test
        QCOMPARE(table(window)->model()->rowCount(), 4);

        // Орлова with 4 tests and Новенький with 1 drop out; 9 and 6 tests are enough. The sort
        // order has to survive the change, as row 1 is read next.
        window.findChild<QSpinBox*>(QStringLiteral("minTestsSpin"))->setValue(5);
        QCOMPARE(table(window)->model()->rowCount(), 2);
        QCOMPARE(cell(window, 1, PupilTableModel::Name), QStringLiteral("Гусева Виктория 11А"));
        // Her last two tests average 85 % and the four before them 70 %.
        QCOMPARE(cell(window, 1, PupilTableModel::Trend), QStringLiteral("+15,0"));
    }

    void theClassChartsAreOfThePupilsClassWhateverTheFilter() {
        ResultsWindow window;
        window.openFolder(testolet::fsPath(dir_.path()));
        window.findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText("борисов");
        QCOMPARE(table(window)->model()->rowCount(), 1);
        // The chart takes its class from the chosen row, so the pupil is selected before the bars
        // are read.
        table(window)->selectRow(0);
        auto* chart = window.findChild<QChartView*>(QStringLiteral("gradeDistributionChart"));
        auto* bars = static_cast<QBarSeries*>(chart->chart()->series().first());
        const QBarSet* own = bars->barSets()[0];
        // 11А: Борисов's nine threes, Гусева's six fours, Новенький's five; not 10В.
        QCOMPARE(own->label(), QStringLiteral("Класс 11А"));
        // Out of 16 tests: 9 are 56,25 %, 6 are 37,5 % and 1 is 6,25 %, rounded to one decimal.
        // Орлова's four fives would raise the last bar, and the filter alone would leave nothing
        // but threes.
        QCOMPARE((QList<qreal>{own->at(0), own->at(1), own->at(2), own->at(3)}),
                 (QList<qreal>{0, 56.3, 37.5, 6.3}));
    }
};

QTEST_MAIN(TrendViewTest)
#include "trend_view_test.moc"
