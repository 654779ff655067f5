#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace testolet::results {

// The core speaks UTF-8 and standard paths; the window speaks QString.
inline QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

inline std::filesystem::path pathOf(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

}  // namespace testolet::results
