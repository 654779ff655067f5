/*
 * Turns the arguments into a question folder or an exit status, printing the help, version or
 * misuse text itself. Help and version are tested before the folders are counted, so they win over
 * surplus folders. With no arguments both fields stay empty and the choice of a folder is left to
 * the caller.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "console.h"
#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"

namespace testolet {

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Тестолёт — тренажёр по физике с тестовыми вопросами-картинками."));
    parser.addPositionalArgument(
        QStringLiteral("ПАПКА"),
        QStringLiteral("Папка с набором вопросов («Коды.txt» и картинки); туда же пишется журнал "
                       "«Результаты.txt». Без неё — текущая папка, если в ней есть «Коды.txt», "
                       "иначе последний открытый набор."),
        QStringLiteral("[ПАПКА]"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // parse() only reports failure, while process() would end the program on its own; the exit
    // stays with the caller.
    const bool understood = parser.parse(arguments);
    if (understood && parser.isSet(help)) {
        writeOut(utf8Text(parser.helpText()));
        return {std::nullopt, 0};
    }
    if (understood && parser.isSet(version)) {
        writeOut("testolet " + utf8Text(QCoreApplication::applicationVersion()) + '\n');
        return {std::nullopt, 0};
    }
    const QStringList folders = parser.positionalArguments();
    // Misuse gives status 2: for "a b" the message is about one folder, for an unknown option it
    // is the parser's own.
    if (!understood || folders.size() > 1) {
        writeError("testolet: " +
                   (understood ? std::string("можно указать только одну папку с набором вопросов.")
                               : utf8Text(parser.errorText())) +
                   "\n" + utf8Text(parser.helpText()));
        return {std::nullopt, 2};
    }
    if (folders.isEmpty()) {
        return {};
    }
    return {fsPath(folders.front()), std::nullopt};
}

}  // namespace testolet
