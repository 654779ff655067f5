#include "window/remembered_set.h"

#include <QSettings>
#include <QString>

#include "console.h"
#include "qt_bridge/qt_path.h"
#include "start_texts.h"

namespace testolet {
namespace {

const QString kKey = QStringLiteral("lastSet/folder");

}  // namespace

RememberedSet::RememberedSet(QSettings& settings) : settings_(settings) {}

std::optional<std::filesystem::path> RememberedSet::folder() const {
    const QString folder = settings_.value(kKey).toString();
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return fsPath(folder);
}

// Most starts open the set of the start before: its settings file is then left as it is, not
// rewritten (and locked, and renamed into place) before the first frame.
void RememberedSet::remember(const std::filesystem::path& folder) {
    const QString path = qtPath(folder);
    if (settings_.value(kKey).toString() == path) {
        return;
    }
    settings_.setValue(kKey, path);
    settings_.sync();
    if (settings_.status() != QSettings::NoError) {
        writeError(start_texts::settingsNotSaved(settings_.fileName()) + '\n');
    }
}

}  // namespace testolet
