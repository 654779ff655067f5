// The results window shows every text from the folder as it stands: pupils' names in the table,
// its tooltips, the tab, the chart legends, the lines that are no records (a huge one cut), the
// folder and failure lines and the message boxes; markup in them is never run. Its exports go
// through Qt's Russian dialogs and never land on the journal through a planted link.
#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "plain_text_check.h"
#include "qt_bridge/qt_path.h"
#include "quiz/class_results/class_journal.h"
#include "results/results_window.h"
#include "window/russian_qt_texts.h"

namespace fs = std::filesystem;
using testolet::results::ResultsWindow;
using testolet::testing::rendersAsPlainText;

namespace {

const QString kImage = QStringLiteral("<img src=нет.png> Сидоров 11А");
const QString kBold = QStringLiteral("<b>Жирный</b> Пётр 9Б");
const QString kAmpersand = QStringLiteral("Том & Джерри 10А");

std::string record(const QString& name, int grade, const std::string& date) {
    return "\"" + name.toStdString() + " : вопросов - 10(верно -" + std::to_string(grade * 2) +
           ") - оценка " + std::to_string(grade) + "  (" + date + "  9:05:07)\"\r\n";
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The texts a chart draws: its title, legend, axis titles and labels.
QStringList chartTexts(QChartView* view) {
    QStringList texts;
    for (QGraphicsItem* item : view->scene()->items()) {
        if (auto* textItem = dynamic_cast<QGraphicsTextItem*>(item)) {
            texts << textItem->toPlainText();
        }
    }
    return texts;
}

// Runs action on the first modal widget of type T to open, looking for about ten seconds; when
// none opens, every modal widget is closed so that the test ends and fails.
template <typename T>
void whenOpens(std::function<void(T&)> action, int triesLeft = 1000) {
    QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (modal != nullptr && modal->isVisible()) {
            action(*modal);
        } else if (triesLeft > 0) {
            whenOpens<T>(std::move(action), triesLeft - 1);
        } else {
            while (QWidget* open = QApplication::activeModalWidget()) {
                open->close();
            }
        }
    });
}

}  // namespace

class ResultsPlainTextTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    fs::path folder_;
    std::string journal_;
    std::string longLine_;

    QString cellText(ResultsWindow& window, int row, int column, int role = Qt::DisplayRole) {
        QAbstractItemModel* model =
            window.findChild<QTableView*>(QStringLiteral("pupilTable"))->model();
        return model->data(model->index(row, column), role).toString();
    }
    int rowOf(ResultsWindow& window, const QString& name) {
        QAbstractItemModel* model =
            window.findChild<QTableView*>(QStringLiteral("pupilTable"))->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (cellText(window, row, 0) == name) {
                return row;
            }
        }
        return -1;
    }

  private slots:
    void initTestCase() {
        QVERIFY(testolet::installRussianQtTexts());
        QVERIFY(dir_.isValid());
        folder_ = testolet::fsPath(dir_.path()) / "Набор <b>9Б & <i>10А";
        fs::create_directories(folder_ / quiz::kJournalArchiveFolderName);
        fs::create_directory(folder_ / quiz::kJournalArchiveFolderName /
                             "Результаты до 01.12.2026 08-00-00 <b>копия.txt");
        longLine_ = std::string(3000, 'x') + "ж" + std::string(200000, 'y');
        journal_ = "\"\"\r\n" + record(kImage, 4, "01.12.2026") +
                   record(QStringLiteral("<img src=нет.png> сидоров 11 а"), 5, "02.12.2026") +
                   record(kBold, 3, "03.12.2026") + record(kAmpersand, 5, "04.12.2026") +
                   "<i>записала</i> &amp; учитель\r\n" + longLine_ + "\r\n";
        writeFile(folder_ / quiz::kJournalFileName, journal_);
    }

    void namesAndLinesFromTheFolderAreShownAsTyped() {
        ResultsWindow window;
        window.openFolder(folder_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        for (const char* name : {"folderLabel", "failuresLabel", "countLabel"}) {
            auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(rendersAsPlainText(*label), name);
        }
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("folderLabel"))
                    ->text()
                    .endsWith(QStringLiteral("Набор <b>9Б & <i>10А")));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("failuresLabel"))
                    ->text()
                    .contains(QStringLiteral("<b>копия.txt")));

        // The pupil with two spellings: the tooltip that lists them shows them as typed.
        const int sidorov = rowOf(window, QStringLiteral("<img src=нет.png> сидоров 11 а"));
        QVERIFY(sidorov >= 0);
        QTextDocument tooltip;
        tooltip.setHtml(cellText(window, sidorov, 0, Qt::ToolTipRole));
        QVERIFY2(tooltip.toPlainText().contains("«" + kImage + "»"),
                 qPrintable(tooltip.toPlainText()));
        QVERIFY(rowOf(window, kBold) >= 0);

        // The lines that are no records: markup as it stands, a 200 KB line by its beginning.
        auto* others = window.findChild<QTableWidget*>(QStringLiteral("otherLinesTable"));
        QCOMPARE(others->rowCount(), 3);
        QCOMPARE(others->item(1, 2)->text(), QStringLiteral("<i>записала</i> &amp; учитель"));
        const QString cut = others->item(2, 2)->text();
        QVERIFY2(cut.size() < 4200, qPrintable(QString::number(cut.size())));
        QVERIFY(cut.startsWith(QString::fromStdString(longLine_.substr(0, 3002))));
        QVERIFY2(cut.endsWith(QStringLiteral("… (строка обрезана: показаны первые 4096 байт из "
                                             "203002)")),
                 qPrintable(cut.right(80)));
    }

    void chartsAndTheTabNameThePupilAsTyped() {
        ResultsWindow window;
        window.openFolder(folder_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("detailTabs"));
        tabs->setCurrentIndex(1);
        auto* table = window.findChild<QTableView*>(QStringLiteral("pupilTable"));

        for (const QString& name :
             {QStringLiteral("<img src=нет.png> сидоров 11 а"), kBold, kAmpersand}) {
            const int row = rowOf(window, name);
            QVERIFY2(row >= 0, qPrintable(name));
            table->selectRow(row);
            QApplication::processEvents();
            const QStringList overTime =
                chartTexts(window.findChild<QChartView*>(QStringLiteral("gradesOverTimeChart")));
            QVERIFY2(overTime.contains(QStringLiteral("Оценки: ") + name),
                     qPrintable(overTime.join(QStringLiteral(" | "))));
            const QStringList distribution =
                chartTexts(window.findChild<QChartView*>(QStringLiteral("gradeDistributionChart")));
            QVERIFY2(distribution.contains(name),
                     qPrintable(distribution.join(QStringLiteral(" | "))));
        }
        // A single & in a tab's text would underline the next letter and vanish.
        QCOMPARE(tabs->tabText(0), QStringLiteral("Тесты ученика: Том && Джерри 10А"));
    }

    // The dialog's default name is a link a pupil planted to the journal: Qt asks in Russian
    // whether to replace it, and the export is refused in a box that shows the names as they are.
    void aPdfOntoALinkToTheJournalIsRefusedThroughTheDialogs() {
        QTemporaryDir out;
        const fs::path exports = testolet::fsPath(out.path()) / "<b>Выгрузки";
        fs::create_directory(exports);
        const fs::path planted = exports / "Результаты класса.pdf";
        fs::create_symlink(folder_ / quiz::kJournalFileName, planted);

        ResultsWindow window;
        window.openFolder(folder_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString replaceQuestion;
        QString refusal;
        bool refusalPlain = false;
        whenOpens<QFileDialog>([&](QFileDialog& dialog) {
            dialog.setDirectory(testolet::qtPath(exports));
            dialog.selectFile(testolet::qtPath(planted));
            whenOpens<QMessageBox>([&](QMessageBox& box) {
                replaceQuestion = box.text();
                whenOpens<QMessageBox>([&](QMessageBox& box) {
                    refusal = box.text();
                    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                    refusalPlain = label != nullptr && rendersAsPlainText(*label);
                    box.accept();
                });
                box.button(QMessageBox::Yes)->click();
            });
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        window.findChild<QPushButton*>(QStringLiteral("pdfButton"))->click();

        QVERIFY2(replaceQuestion.contains(QStringLiteral("уже существует")),
                 qPrintable(replaceQuestion));
        QVERIFY2(refusal.contains(QStringLiteral("<b>Выгрузки/Результаты класса.pdf» — это "
                                                 "журнал результатов набора «Результаты.txt»")),
                 qPrintable(refusal));
        QVERIFY(refusalPlain);
        QCOMPARE(readFile(folder_ / quiz::kJournalFileName), journal_);
        QVERIFY(fs::is_symlink(fs::symlink_status(planted)));
    }
};

QTEST_MAIN(ResultsPlainTextTest)
#include "results_plain_text_test.moc"
