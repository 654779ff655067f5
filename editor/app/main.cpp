// testolet-editor: the teachers' set editor.
//
//   testolet-editor [ПАПКА]          opens the set in ПАПКА in the window
//   testolet-editor --build ПАПКА    writes the pictures, their descriptions and «Коды.txt»
//                                    from the set's source file, without a display
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

#include "editor/editor_window.h"
#include "editor/live_check.h"
#include "editor/set_folder.h"
#include "quiz/text/error.h"
#include "window/russian_qt_texts.h"

namespace {

const char* const kUsage =
    "Использование: testolet-editor [ПАПКА]\n"
    "               testolet-editor --build ПАПКА\n"
    "Редактор наборов вопросов тренажёра «Тестолёт». С --build заново делает картинки, их\n"
    "описания и «Коды.txt» из файла набора «Набор.testolet.json» в ПАПКЕ, без окна.\n";

int build(const QString& folder) {
    try {
        QStringList problems;
        const testolet::editor::SetDraft set = testolet::editor::openSet(folder, &problems);
        problems += testolet::editor::blockingQuestionProblems(set);
        if (!problems.isEmpty()) {
            std::fprintf(stderr, "testolet-editor: набор не записан:\n");
            for (const QString& problem : problems) {
                std::fprintf(stderr, "  %s\n", problem.toUtf8().constData());
            }
            return 1;
        }
        testolet::editor::writeFiles(folder, testolet::editor::trainerFiles(set));
    } catch (const quiz::QuizError& error) {
        std::fprintf(stderr, "testolet-editor: %s\n", error.what());
        return 1;
    }
    return 0;
}

// A window needs a display; without one Qt would abort with a message in English.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before Qt starts: --help and --build need no display.
    const bool building = argc >= 2 && std::strcmp(argv[1], "--build") == 0;
    if (building && argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!building) {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
                std::fputs(kUsage, stdout);
                return 0;
            }
        }
    }
    if (building) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed, nor used
        QGuiApplication app(argc, argv);
        return build(QGuiApplication::arguments().at(2));
    }
    if (!hasDisplay()) {
        std::fputs(
            "testolet-editor: нет экрана для окна (не задан DISPLAY). Запустите редактор "
            "в графическом сеансе; набор без окна собирает testolet-editor --build ПАПКА.\n",
            stderr);
        return 1;
    }
    // Qt's own file choosers, as in the trainer: they speak Russian whatever the desktop's
    // language.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    testolet::installRussianQtTexts();
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.testolet.TestoletEditor"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("io.github.testolet.TestoletEditor")));
    const QStringList args = QApplication::arguments();  // without Qt's own options
    if (args.size() > 2 || (args.size() == 2 && args[1].startsWith(u'-'))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    testolet::editor::EditorWindow window;
    window.show();
    if (args.size() == 2) {
        window.openFolder(args[1]);
    }
    return app.exec();
}
