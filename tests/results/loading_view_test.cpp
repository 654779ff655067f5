// A folder read on a thread of its own: the bar of the bytes read while it reads, the table
// after, the window answering meanwhile, and the suggestions and charts as at once.
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "qt_bridge/qt_path.h"
#include "quiz/journal/journal.h"
#include "results/results_window.h"

namespace fs = std::filesystem;
using testolet::results::ResultsWindow;

class LoadingViewTest : public QObject {
    Q_OBJECT

  private slots:
    void theFolderIsReadBesideTheWindow() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path folder = testolet::fsPath(dir.path());
        {
            std::ofstream journal(folder / quiz::kJournalFileName, std::ios::binary);
            for (int n = 0; n < 20000; ++n) {
                journal << "\"Pupil" << n % 300 << " 11A : вопросов - 10(верно -" << n % 11
                        << ") - оценка 4  (" << 1 + n % 28 << ".11.2026  9:05:07)\"\r\n";
            }
        }
        ResultsWindow window;
        window.show();
        QSignalSpy loaded(&window, &ResultsWindow::loaded);
        auto* progress = window.findChild<QProgressBar*>(QStringLiteral("loadProgress"));
        QSignalSpy values(progress, &QProgressBar::valueChanged);
        window.openFolderInBackground(folder);
        auto* filter = window.findChild<QLineEdit*>(QStringLiteral("filterEdit"));
        // The bar shows how much of the files is read, not a running bar of unknown length.
        QCOMPARE(progress->minimum(), 0);
        QCOMPARE(progress->maximum(), ResultsWindow::kLoadSteps);
        if (window.isLoading()) {  // a fast machine may be done before the first look
            QVERIFY(progress->isVisible());
            QVERIFY(!filter->isEnabled());
            QVERIFY(progress->value() < progress->maximum());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.isLoading(), 60000);
        QCOMPARE(progress->value(), progress->maximum());
        for (qsizetype i = 1; i < values.size(); ++i) {  // the bar never went back
            QVERIFY(values[i].first().toInt() >= values[i - 1].first().toInt());
        }
        QCOMPARE(loaded.count(), 1);
        QVERIFY(!progress->isVisible());
        QVERIFY(filter->isEnabled());
        QCOMPARE(window.findChild<QTableView*>(QStringLiteral("pupilTable"))->model()->rowCount(),
                 300);

        // The suggestions, found beside the table, and the charts, drawn once looked at, are
        // those of the folder read at once.
        ResultsWindow atOnce;
        atOnce.openFolder(folder);
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("detailTabs"));
        const auto suggestions = [](ResultsWindow& shown) {
            auto* tabs = shown.findChild<QTabWidget*>(QStringLiteral("detailTabs"));
            return tabs->tabText(tabs->count() - 1);
        };
        QVERIFY(suggestions(atOnce).contains(QRegularExpression(QStringLiteral("\\(\\d+\\)$"))));
        QTRY_COMPARE_WITH_TIMEOUT(suggestions(window), suggestions(atOnce), 60000);
        tabs->setCurrentIndex(1);
        const auto lines = [](ResultsWindow& shown) {
            QList<QPointF> points;
            for (QAbstractSeries* series :
                 shown.findChild<QChartView*>(QStringLiteral("classesOverTimeChart"))
                     ->chart()
                     ->series()) {
                points += static_cast<QLineSeries*>(series)->points();
            }
            return points;
        };
        QVERIFY(!lines(atOnce).isEmpty());
        QCOMPARE(lines(window), lines(atOnce));
    }
};

QTEST_MAIN(LoadingViewTest)
#include "loading_view_test.moc"
