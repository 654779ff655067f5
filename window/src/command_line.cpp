#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <iostream>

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
    const bool understood = parser.parse(arguments);
    if (understood && parser.isSet(help)) {
        std::cout << parser.helpText().toStdString();
        return {std::nullopt, 0};
    }
    if (understood && parser.isSet(version)) {
        std::cout << "testolet " << QCoreApplication::applicationVersion().toStdString() << '\n';
        return {std::nullopt, 0};
    }
    const QStringList folders = parser.positionalArguments();
    if (!understood || folders.size() > 1) {
        std::cerr << "testolet: "
                  << (understood ? "можно указать только одну папку с набором вопросов."
                                 : parser.errorText().toStdString())
                  << "\n"
                  << parser.helpText().toStdString();
        return {std::nullopt, 2};
    }
    if (folders.isEmpty()) {
        return {};
    }
    return {std::filesystem::path(folders.front().toStdString()), std::nullopt};
}

}  // namespace testolet
