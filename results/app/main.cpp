// testolet-results [FOLDER]: the class's results from the journal and the archives of a
// question set's folder (the current folder by default), for the teacher. It only reads.
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <filesystem>

#include "qt_bridge/qt_path.h"
#include "results/results_window.h"
#include "window/russian_qt_texts.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    testolet::installRussianQtTexts();  // the file, print and replace dialogs in Russian
    const QStringList args = QApplication::arguments().mid(1);
    testolet::results::ResultsWindow window;
    if (args.isEmpty()) {
        // Started from the menu, in the home folder: the teacher names the set's folder.
        QObject::connect(
            &window, &testolet::results::ResultsWindow::loaded, &window,
            [&window] {
                if (!window.hasResults()) {
                    QTimer::singleShot(0, &window, &testolet::results::ResultsWindow::chooseFolder);
                }
            },
            Qt::SingleShotConnection);
    }
    window.show();
    window.openFolderInBackground(args.isEmpty() ? std::filesystem::current_path()
                                                 : testolet::fsPath(args.front()));
    return QApplication::exec();
}
