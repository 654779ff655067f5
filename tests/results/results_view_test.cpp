// The results window on a set folder with a journal (Windows-1251), an archive (UTF-8), an
// archive that cannot be read and hand edits: the table, sorting, the filter, a pupil's tests,
// the charts, the exports, and that the folder is left as it was.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScatterSeries>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "qt_bridge/qt_path.h"
#include "quiz/class_results/class_journal.h"
#include "quiz/text/text_codec.h"
#include "results/pupil_table_model.h"
#include "results/results_window.h"

namespace fs = std::filesystem;
using testolet::results::ResultsWindow;

namespace {

// One journal line in quotes with a CRLF end. The time of day is fixed, so two tests of a pupil
// differ in order only by their date. The text is UTF-8 here; a caller that needs Windows-1251
// converts the joined lines afterwards.
std::string record(const std::string& name, int given, int right, int grade,
                   const std::string& date) {
    return "\"" + name + " : вопросов - " + std::to_string(given) + "(верно -" +
           std::to_string(right) + ") - оценка " + std::to_string(grade) + "  (" + date +
           "  9:05:07)\"\r\n";
}

// The unnamed stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the next step reads it. Binary mode keeps each \r\n as written on every
// platform.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, so the caller's check on the content fails
// instead of an exception being thrown.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under the folder with its bytes, to show that nothing changed.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    // Keyed by path, so two snapshots compare equal whatever order the iterator walks the folder
    // in.
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A folder does not open as a file and gets a marker instead of bytes; a folder added or
        // removed therefore changes the map too.
        files[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>");
    }
    return files;
}

}  // namespace

// Qt Test runs initTestCase once, then the other slots in the order declared. They share one
// folder on disk, so a slot that changed it would break those after it; each slot opens a window
// of its own, so filters and selections do not carry over.
class ResultsViewTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    fs::path folder_;
    fs::path archive_;

    // Widgets are found by object name, here and in the tests below, so renaming one in the window
    // breaks the tests at run time, not at compile time. A name not found gives null, which the
    // callers do not check.
    QTableView* pupils(ResultsWindow& window) {
        return window.findChild<QTableView*>(QStringLiteral("pupilTable"));
    }
    // Reads through the view's own model, so the row counts as the table shows it after sorting
    // and filtering.
    QString cellText(ResultsWindow& window, int row, int column) {
        QAbstractItemModel* model = pupils(window)->model();
        return model->data(model->index(row, column)).toString();
    }
    // The names from top to bottom as shown, so one comparison checks both which pupils are there
    // and their order.
    QStringList names(ResultsWindow& window) {
        QStringList shown;
        for (int row = 0; row < pupils(window)->model()->rowCount(); ++row) {
            shown << cellText(window, row, 0);
        }
        return shown;
    }
    // The row is looked up at the moment of the call, so sort and filter first. For a name not
    // shown indexOf gives -1 and the check fails, but that leaves only this helper: the calling
    // test runs on.
    void select(ResultsWindow& window, const QString& name) {
        const int row = static_cast<int>(names(window).indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        pupils(window)->selectRow(row);
    }

  private slots:
    // Six records of four pupils, three in the archive and three in the journal. The counts and
    // shares expected below are worked out from them, so a changed record means new figures in
    // several tests.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        folder_ = testolet::fsPath(dir_.path());
        archive_ = folder_ / quiz::kJournalArchiveFolderName;
        fs::create_directory(archive_);
        // The byte order mark marks this file as UTF-8. Its third record spells the first pupil in
        // another way (lower case, е for ё, a space in the class), which must still count as the
        // same pupil.
        writeFile(archive_ / "Результаты до 10.11.2026 16-00-00.txt",
                  "\xEF\xBB\xBF\"\"\r\n" + record("Иванов Пётр 11А", 10, 5, 3, "02.11.2026") +
                      record("Сидорова Аня 9Б", 10, 1, 2, "03.11.2026") +
                      record("иванов петр 11 а", 20, 19, 5, "09.11.2026"));
        // A folder under the name of an archive file: it cannot be read as one, whatever rights
        // the user running the test has.
        fs::create_directory(archive_ / "Результаты до 20.11.2026 16-00-00.txt");
        // The handwritten line stands third in the file, after the empty quoted line and Иванов's
        // record. The comma in Ким's name is there for the CSV export.
        writeFile(
            folder_ / "Результаты.txt",
            quiz::encodeWindows1251("\"\"\r\n" + record("Иванов Пётр 11А", 10, 8, 4, "21.11.2026") +
                                    "записала Ольга Ивановна\r\n" +
                                    record("Ким, Олег 11Б", 5, 4, 4, "22.11.2026") +
                                    record("Ёлкина Ира 11 а", 10, 10, 5, "25.11.2026"))
                .bytes);
        // The title holds markup on purpose: the printed heading must show the tags as plain
        // characters.
        writeFile(folder_ / "Коды.txt", "\"Механика <b>9</b> класс\"\r\nq01.png,2\r\n");
    }

    void showsOnePupilARowWithTheVariantsAndEveryOtherLine() {
        const auto before = snapshot(dir_.path());
        ResultsWindow window;
        window.openFolder(folder_);
        // isVisible() on a child is true only once its window is shown, so the check of the
        // failures label needs this.
        window.show();
        QCOMPARE(names(window), (QStringList{"Ёлкина Ира 11 а", "Иванов Пётр 11А", "Ким, Олег 11Б",
                                             "Сидорова Аня 9Б"}));
        // Иванов's two archive records and one journal record are folded into one row, the second
        // by name.
        QCOMPARE(cellText(window, 1, 2), QStringLiteral("3"));
        QCOMPARE(cellText(window, 1, testolet::results::PupilTableModel::Variants),
                 QStringLiteral("«Иванов Пётр 11А» (2); «иванов петр 11 а» (1)"));
        auto* others = window.findChild<QTableWidget*>(QStringLiteral("otherLinesTable"));
        // The empty quoted line of each file and the handwritten one; the latter comes last and
        // carries its line number, 3.
        QCOMPARE(others->rowCount(), 3);
        QCOMPARE(others->item(2, 2)->text(), QStringLiteral("записала Ольга Ивановна"));
        QCOMPARE(others->item(2, 1)->text(), QStringLiteral("3"));
        auto* failures = window.findChild<QLabel*>(QStringLiteral("failuresLabel"));
        QVERIFY(failures->isVisible());
        // The unreadable archive is named by its path within the set, and the rows checked above
        // show that the other files were still loaded.
        QVERIFY2(failures->text().contains(
                     "Не удаётся прочитать файл «Архив журнала/Результаты до 20.11.2026 "
                     "16-00-00.txt»: на его месте находится папка."),
                 qPrintable(failures->text()));
        QCOMPARE(snapshot(dir_.path()), before);
    }

    void sortsNumbersAsNumbersAndDatesByDay() {
        ResultsWindow window;
        window.openFolder(folder_);
        pupils(window)->sortByColumn(4, Qt::DescendingOrder);  // share right
        // As text "80,0 %" (Ким, 4 of 5) would stand above "100,0 %", since 8 sorts after 1.
        QCOMPARE(cellText(window, 0, 4), QStringLiteral("100,0 %"));
        QCOMPARE(cellText(window, 3, 4), QStringLiteral("10,0 %"));  // not by its text
        pupils(window)->sortByColumn(8, Qt::AscendingOrder);         // last test
        // The last tests are on 03.11 for Сидорова, 21.11 for Иванов, 22.11 for Ким and 25.11 for
        // Ёлкина.
        QCOMPARE(names(window).first(), QStringLiteral("Сидорова Аня 9Б"));
        QCOMPARE(names(window).last(), QStringLiteral("Ёлкина Ира 11 а"));
    }

    void filtersByNameOrClassAndByDates() {
        ResultsWindow window;
        window.openFolder(folder_);
        auto* filter = window.findChild<QLineEdit*>(QStringLiteral("filterEdit"));
        // Matches both «11А» and «11 а», so neither case nor the space in the class counts; 11Б
        // and 9Б drop out.
        filter->setText(QStringLiteral("11а"));
        QCOMPARE(names(window), (QStringList{"Ёлкина Ира 11 а", "Иванов Пётр 11А"}));
        // Е typed for Ё finds the pupil as well.
        filter->setText(QStringLiteral("ЕЛКИНА"));
        QCOMPARE(names(window), (QStringList{"Ёлкина Ира 11 а"}));
        // Emptied first, so that the dates alone decide which rows are left.
        filter->clear();
        window.findChild<QDateEdit*>(QStringLiteral("fromDate"))->setDate(QDate(2026, 11, 9));
        window.findChild<QDateEdit*>(QStringLiteral("toDate"))->setDate(QDate(2026, 11, 22));
        window.findChild<QCheckBox*>(QStringLiteral("fromCheck"))->setChecked(true);
        window.findChild<QCheckBox*>(QStringLiteral("toCheck"))->setChecked(true);
        // Both limits are inclusive: Иванов has a test on 09.11 and Ким's only one is on 22.11.
        // Сидорова (03.11) and Ёлкина (25.11) fall outside.
        QCOMPARE(names(window), (QStringList{"Иванов Пётр 11А", "Ким, Олег 11Б"}));
        // The dates narrow the tests inside a row as well: Иванов's test of 02.11 is no longer
        // counted, leaving 2 of his 3.
        QCOMPARE(cellText(window, 0, 2), QStringLiteral("2"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("countLabel"))->text(),
                 QStringLiteral("Учеников: 2, тестов: 3 из 6"));
    }

    void listsTheTestsOfTheChosenPupilAndChartsTheirGrades() {
        ResultsWindow window;
        window.openFolder(folder_);
        select(window, QStringLiteral("Иванов Пётр 11А"));
        auto* tests = window.findChild<QTableWidget*>(QStringLiteral("testsTable"));
        QCOMPARE(tests->rowCount(), 3);
        // The tests of both files are merged by date, and the last column tells which file each
        // came from.
        QCOMPARE(tests->item(0, 0)->text(), QStringLiteral("02.11.2026"));
        QCOMPARE(tests->item(2, 0)->text(), QStringLiteral("21.11.2026"));
        QCOMPARE(tests->item(2, 6)->text(), QStringLiteral("4"));
        QCOMPARE(tests->item(2, 8)->text(), QStringLiteral("Результаты.txt"));
        QCOMPARE(tests->item(0, 8)->text(),
                 QStringLiteral("Архив журнала/Результаты до 10.11.2026 16-00-00.txt"));

        auto* overTime = window.findChild<QChartView*>(QStringLiteral("gradesOverTimeChart"));
        const auto series = overTime->chart()->series();
        QCOMPARE(series.size(), 2);
        // One point for each of the three tests. The cast is unchecked, so it relies on the
        // scatter series staying second.
        QCOMPARE(static_cast<QScatterSeries*>(series[1])->count(), 3);
        auto* distribution =
            window.findChild<QChartView*>(QStringLiteral("gradeDistributionChart"));
        auto* bars = static_cast<QBarSeries*>(distribution->chart()->series().first());
        QCOMPARE(bars->count(), 2);
        // Shares of the tests of the pupil's own class (Иванов's three and Ёлкина's one), not
        // of the whole table, and of the pupil's own tests.
        const QBarSet* all = bars->barSets()[0];
        QCOMPARE(all->label(), QStringLiteral("Класс 11А"));
        // Positions 0 to 3 are the grades 2 to 5. The class has the grades 3, 5 and 4 of Иванов
        // and 5 of Ёлкина: none, 1, 1 and 2 of four.
        QCOMPARE((QList<qreal>{all->at(0), all->at(1), all->at(2), all->at(3)}),
                 (QList<qreal>{0, 25, 25, 50}));
        const QBarSet* own = bars->barSets()[1];
        // One test of three for each of the grades 3, 4 and 5, rounded to one decimal, so the bars
        // add up to 99,9 and not 100.
        QCOMPARE((QList<qreal>{own->at(0), own->at(1), own->at(2), own->at(3)}),
                 (QList<qreal>{0, 33.3, 33.3, 33.3}));

        // A filter that keeps the pupil keeps them chosen, with their tests under it.
        window.findChild<QDateEdit*>(QStringLiteral("fromDate"))->setDate(QDate(2026, 11, 9));
        window.findChild<QCheckBox*>(QStringLiteral("fromCheck"))->setChecked(true);
        // The pointer taken before the filter is still used: the window refills this table and
        // does not replace it. The tests of 09.11 and 21.11 remain.
        QCOMPARE(tests->rowCount(), 2);
        QCOMPARE(tests->item(0, 0)->text(), QStringLiteral("09.11.2026"));
    }

    void exportsWhatIsShownAndNeverOverwritesTheJournal() {
        const auto before = snapshot(dir_.path());
        QTemporaryDir out;
        ResultsWindow window;
        window.openFolder(folder_);
        window.findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText("ким");
        const QString csv = out.filePath(QStringLiteral("класс.csv"));
        // The export methods return an empty string on success and the message for the user on
        // failure.
        QCOMPARE(window.writeCsv(csv, ResultsWindow::CsvRows::PerPupil), QString());
        const std::string bytes = readFile(testolet::fsPath(csv));
        QVERIFY(bytes.starts_with("\xEF\xBB\xBFУченик;Класс;"));
        // The semicolon separates the fields, so the comma in the name and those in the decimals
        // need no quotes. The test ends with this row, which shows that nothing follows the one
        // pupil the filter left.
        QVERIFY2(bytes.ends_with("\r\nКим, Олег 11Б;11Б;Ким, Олег 11Б;1;5;4;80,0;4,00;4;"
                                 "22.11.2026;22.11.2026\r\n"),
                 bytes.c_str());
        const QString tests = out.filePath(QStringLiteral("тесты.csv"));
        QCOMPARE(window.writeCsv(tests, ResultsWindow::CsvRows::PerTest), QString());
        QVERIFY(readFile(testolet::fsPath(tests)).find("Результаты.txt;4\r\n") !=
                std::string::npos);

        const QString journal = testolet::qtPath(folder_ / "Результаты.txt");
        // Refused by where the path leads, though it is a kind of export that was just accepted
        // elsewhere; the snapshot at the end confirms that the journal kept its bytes.
        QVERIFY(window.writeCsv(journal, ResultsWindow::CsvRows::PerPupil)
                    .contains(QStringLiteral("журнал результатов набора «Результаты.txt»")));

        // One session never puts two kinds of export into one file; the same one is renewed.
        QVERIFY(window.writeCsv(tests, ResultsWindow::CsvRows::PerPupil)
                    .contains(QStringLiteral("уже занят другой выгрузкой этого запуска (таблица "
                                             "по тестам")));
        // The refusal came before anything was written: the rows by test are still in the file.
        QVERIFY(readFile(testolet::fsPath(tests)).find("Результаты.txt;4\r\n") !=
                std::string::npos);
        QVERIFY(window.savePdf(csv).contains(QStringLiteral("PDF в него не пишется")));
        QCOMPARE(window.writeCsv(csv, ResultsWindow::CsvRows::PerPupil), QString());

        const QString pdf = out.filePath(QStringLiteral("класс.pdf"));
        QCOMPARE(window.savePdf(pdf), QString());
        QFile printed(pdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        QVERIFY(printed.read(5) == "%PDF-");
        // The folder «нет» does not exist, and the export must report that instead of creating
        // nothing in silence.
        QVERIFY(!window.savePdf(out.filePath(QStringLiteral("нет/класс.pdf"))).isEmpty());
        QCOMPARE(snapshot(dir_.path()), before);
    }

    // Paper and PDF name the set, the folder, the filter and the day, and carry the charts; a
    // print to a file is an export like the PDF, refused on a link to the journal.
    void printsToAFileWithTheHeadingAndTheChartsNeverOntoTheJournal() {
        const auto before = snapshot(dir_.path());
        QTemporaryDir out;
        ResultsWindow window;
        window.openFolder(folder_);
        window.show();
        window.findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText("иванов");
        select(window, QStringLiteral("Иванов Пётр 11А"));

        const QString planted = out.filePath(QStringLiteral("Результаты класса.pdf"));
        // The link lies outside the set and has a harmless name, so only following it reveals the
        // journal. Being outside, it does not alter the snapshot either.
        QVERIFY(QFile::link(testolet::qtPath(folder_ / "Результаты.txt"), planted));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(planted);
        QVERIFY(window.printOn(printer).contains(QStringLiteral("журнал результатов набора")));
        // Compared straight after the refusal, so a write through the link is told apart from a
        // fault in the printing below.
        QCOMPARE(snapshot(dir_.path()), before);

        const QString file = out.filePath(QStringLiteral("печать.pdf"));
        // The same printer goes on with only the file name changed; format and orientation stay as
        // set above.
        printer.setOutputFileName(file);
        QCOMPARE(window.printOn(printer), QString());
        // Returns what the program prints, waiting up to a minute. A program that is not installed
        // gives empty text, so the checks below fail and are not skipped.
        const auto run = [](const QString& program, const QStringList& args) {
            QProcess process;
            process.start(program, args);
            process.waitForFinished(60000);
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        for (const QString& part : {QStringLiteral("Результаты класса: «Механика <b>9</b> класс»"),
                                    QStringLiteral("Папка набора: ") + testolet::qtPath(folder_),
                                    QStringLiteral("Отбор: «иванов»"),
                                    QStringLiteral("Составлено ") +
                                        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                                    QStringLiteral("Иванов Пётр 11А")}) {
            QVERIFY2(text.contains(part), qPrintable(part + "\n" + text));
        }
        // The filter holds on paper too: a pupil it hides must not be printed.
        QVERIFY(!text.contains(QStringLiteral("Ким")));
        // pdfimages lists a heading of two lines, then one line per image: the three charts.
        const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2 + 3);
        QCOMPARE(snapshot(dir_.path()), before);
    }

    void saysSoWhenTheFolderHasNoResults() {
        QTemporaryDir empty;
        ResultsWindow window;
        window.openFolder(testolet::fsPath(empty.path()));
        window.show();
        auto* failures = window.findChild<QLabel*>(QStringLiteral("failuresLabel"));
        QVERIFY(failures->isVisible());
        QVERIFY(failures->text().contains(QStringLiteral("нет журнала «Результаты.txt»")));
        QCOMPARE(pupils(window)->model()->rowCount(), 0);
        // The same window is opened on a second folder, so the message about the missing journal
        // has to give way to the new one.
        window.openFolder(testolet::fsPath(empty.path()) / "нет такой");
        QVERIFY(failures->text().contains(QStringLiteral("Не найдена папка набора")));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc code has to be included here after
// the definition.
QTEST_MAIN(ResultsViewTest)
#include "results_view_test.moc"
