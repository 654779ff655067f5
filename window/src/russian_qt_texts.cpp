/*
 * Turns Qt's own texts Russian: the default locale is switched first, then the qtbase catalogue is
 * loaded from Qt's translations folder and installed; without it the program gets a warning on
 * stderr and false, and the locale stays Russian.
 */
#include "window/russian_qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "qt_bridge/qt_text.h"

namespace testolet {

bool installRussianQtTexts() {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Parented to the application, which therefore has to exist before this call.
    auto* translator = new QTranslator(QCoreApplication::instance());  // lives with the program
    if (!translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        const std::string warning =
            "Тестолёт: нет переводов Qt на русский (qtbase_ru в «" + utf8Text(folder) +
            "», пакет qt6-translations-l10n); стандартные окна Qt будут на английском.\n";
        std::fputs(warning.c_str(), stderr);  // C's stream: no C++ stream set up at each start
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace testolet
