/*
 * Carries file names between Qt and the core by way of UTF-8 text.
 */
#include "qt_bridge/qt_path.h"

#include "qt_bridge/qt_text.h"
#include "quiz/text/file_path.h"

namespace testolet {

std::filesystem::path fsPath(const QString& name) {
    // A bare toUtf8 here would turn a lone surrogate into '?'.
    return quiz::pathOf(utf8Text(name));
}

QString qtPath(const std::filesystem::path& path) {
    return qtText(quiz::textOf(path));
}

}  // namespace testolet
