/*
 * Takes the program from its arguments to its exit status: names and Russian texts first, then the
 * command line, which may end the run, and only then the settings and the first set. The settings,
 * the prompt and the window are locals of startTrainer, so they live until the event loop returns.
 */
#include "window/start.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <filesystem>
#include <system_error>

#include "command_line.h"
#include "qt_bridge/qt_path.h"
#include "window/demo_set.h"
#include "window/russian_qt_texts.h"
#include "window/set_opening.h"

namespace testolet {
namespace {

// Falls back to the home folder when the current one cannot be told, for example because it was
// deleted.
std::filesystem::path currentFolder() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? fsPath(QDir::homePath()) : current;
}

}  // namespace

int startTrainer(const QStringList& arguments) {
    QCoreApplication::setApplicationName(QStringLiteral("testolet"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESTOLET_VERSION));
    installRussianQtTexts();
    const CommandLine command = readCommandLine(arguments);
    if (command.exitStatus) {
        return *command.exitStatus;
    }
    QSettings settings(QStringLiteral("testolet"), QStringLiteral("testolet"));
    RememberedSet remembered(settings);
    const DemoSet demo(DemoSet::installedFolder(), DemoSet::copyFolder());
    StartDialogPrompt prompt;
    const auto window = openFirstSet({command.folder, currentFolder()}, prompt, remembered, demo);
    if (!window) {
        // Null means that Exit was chosen in the start dialog.
        return 1;
    }
    window->showCentred();
    return QApplication::exec();
}

}  // namespace testolet
