#pragma once

#include <QString>
#include <filesystem>

// Qt names files with QString; the core opens them by std::filesystem::path, made by its path
// layer (quiz/text/file_path.h) from UTF-8, so that on Windows a name reaches the system as UTF-16
// and never through the ANSI code page.
namespace testolet {

// A file name from Qt (a dialog, the command line, a QDir) as the core's path. A UTF-16 unit
// that is no character (a lone surrogate) reaches the system as U+FFFD, so the core's path layer
// always takes the name.
std::filesystem::path fsPath(const QString& name);

// A path of the core as Qt's file name; a UTF-16 unit that is no character becomes U+FFFD.
QString qtPath(const std::filesystem::path& path);

}  // namespace testolet
