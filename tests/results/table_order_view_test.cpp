// The pupils' table in the order a teacher expects: classes by number and letter (9А before
// 10А), names as the language sorts them; the order and the pupil chosen kept while «Найти»
// narrows the rows and is cleared again.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "pupil_table_model.h"
#include "quiz/journal.h"
#include "quiz/text_codec.h"
#include "results_window.h"

namespace fs = std::filesystem;
using testolet::results::PupilTableModel;
using testolet::results::ResultsWindow;

namespace {

std::string test(const std::string& name) {
    return "\"" + name + " : вопросов - 10(верно -7) - оценка 4  (01.12.2026  9:05:07)\"\r\n";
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
        std::ofstream(fs::path(dir_.path().toStdString()) / quiz::kJournalFileName,
                      std::ios::binary)
            << quiz::encodeWindows1251(test("Ёлкина Ира 10Б") + test("Орлов Лев 11А") +
                                       test("Ким Ян 9А") + test("Егоров Иван 10А") +
                                       test("Жуков Олег 11Б") + test("Ли Ян"))
                   .bytes;
    }

    void classesSortByNumberThenLetter() {
        ResultsWindow window;
        window.openFolder(fs::path(dir_.path().toStdString()));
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
        window.openFolder(fs::path(dir_.path().toStdString()));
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
};

QTEST_MAIN(TableOrderViewTest)
#include "table_order_view_test.moc"
