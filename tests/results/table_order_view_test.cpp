// The pupils' table in the order a teacher expects: classes by number and letter (9А before
// 10А), names as the language sorts them; the order and the pupil chosen kept while «Найти»
// narrows the rows and is cleared again; the charts out of sight drawn for the rows shown once
// they are looked at.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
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

std::string test(const std::string& name, int grade = 4) {
    return "\"" + name + " : вопросов - 10(верно -7) - оценка " + std::to_string(grade) +
           "  (01.12.2026  9:05:07)\"\r\n";
}

// The shares of the grades 2 to 5 the distribution chart shows for the rows.
QList<qreal> gradeShares(ResultsWindow& window) {
    auto* view = window.findChild<QChartView*>(QStringLiteral("gradeDistributionChart"));
    auto* bars = static_cast<QBarSeries*>(view->chart()->series().first());
    QList<qreal> shares;
    for (int grade = 0; grade < 4; ++grade) {
        shares << bars->barSets().first()->at(grade);
    }
    return shares;
}

QStringList column(QTableView* table, int column) {
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        texts << table->model()->index(row, column).data().toString();
    }
    return texts;
}

}  // namespace

class TableOrderViewTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        std::ofstream(testolet::fsPath(dir_.path()) / quiz::kJournalFileName, std::ios::binary)
            << quiz::encodeWindows1251(test("Ёлкина Ира 10Б") + test("Орлов Лев 11А") +
                                       test("Ким Ян 9А") + test("Егоров Иван 10А") +
                                       test("Жуков Олег 11Б") + test("Ли Ян", 2))
                   .bytes;
    }

    void classesSortByNumberThenLetter() {
        ResultsWindow window;
        window.openFolder(testolet::fsPath(dir_.path()));
        auto* table = window.findChild<QTableView*>(QStringLiteral("pupilTable"));
        table->sortByColumn(PupilTableModel::Class, Qt::AscendingOrder);
        QCOMPARE(column(table, PupilTableModel::Class),
                 (QStringList{"", "9А", "10А", "10Б", "11А", "11Б"}));
        table->sortByColumn(PupilTableModel::Class, Qt::DescendingOrder);
        QCOMPARE(column(table, PupilTableModel::Class),
                 (QStringList{"11Б", "11А", "10Б", "10А", "9А", ""}));
        // Names: Ё sorts as Е, among the other letters.
        table->sortByColumn(PupilTableModel::Name, Qt::AscendingOrder);
        QCOMPARE(column(table, PupilTableModel::Name),
                 (QStringList{"Егоров Иван 10А", "Ёлкина Ира 10Б", "Жуков Олег 11Б", "Ким Ян 9А",
                              "Ли Ян", "Орлов Лев 11А"}));
    }

    void theFilterKeepsTheOrderAndThePupilChosen() {
        ResultsWindow window;
        window.openFolder(testolet::fsPath(dir_.path()));
        window.show();
        auto* table = window.findChild<QTableView*>(QStringLiteral("pupilTable"));
        auto* filter = window.findChild<QLineEdit*>(QStringLiteral("filterEdit"));
        table->sortByColumn(PupilTableModel::Class, Qt::DescendingOrder);
        table->selectRow(3);  // 10А
        filter->setText(QStringLiteral("10"));
        QCOMPARE(column(table, PupilTableModel::Class), (QStringList{"10Б", "10А"}));
        QCOMPARE(table->selectionModel()->currentIndex().row(), 1);
        filter->setText(QStringLiteral("10а"));
        QCOMPARE(column(table, PupilTableModel::Name), QStringList{"Егоров Иван 10А"});
        filter->clear();
        QCOMPARE(column(table, PupilTableModel::Class),
                 (QStringList{"11Б", "11А", "10Б", "10А", "9А", ""}));
        QCOMPARE(table->selectionModel()->currentIndex().row(), 3);
        QCOMPARE(window.shownPupils().size(), std::size_t(6));
        QCOMPARE(window.shownPupils()[3].name, std::string("Егоров Иван 10А"));
    }

    void chartsOutOfSightFollowTheFilterWhenLookedAt() {
        ResultsWindow window;
        window.openFolder(testolet::fsPath(dir_.path()));
        window.show();
        QCOMPARE(gradeShares(window), (QList<qreal>{16.7, 0, 83.3, 0}));  // Ли Ян's 2 of six
        window.findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText(QStringLiteral("ли"));
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("detailTabs"));
        tabs->setCurrentIndex(1);  // «Графики»: drawn for the one row shown
        QCOMPARE(gradeShares(window), (QList<qreal>{100, 0, 0, 0}));
        // Typed while they are in sight: drawn at once.
        window.findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText(QStringLiteral("ян"));
        QCOMPARE(gradeShares(window), (QList<qreal>{50, 0, 50, 0}));
    }
};

QTEST_MAIN(TableOrderViewTest)
#include "table_order_view_test.moc"
