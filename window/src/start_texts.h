/*
 * Holds the words shown before a set is open. Captions that go straight to widgets are QStrings,
 * while the reasons are UTF-8 std::strings built around a path, as they travel as failure text and
 * are turned into a QString only when the dialog shows them.
 */
#pragma once

#include <QString>
#include <filesystem>
#include <string>

#include "qt_bridge/qt_text.h"
#include "quiz/text/file_path.h"

// The texts of the start: the start dialog, the folder chooser and the reasons a folder gives
// no set.
namespace testolet::start_texts {

inline const QString kDialogTitle = QStringLiteral("Тестолёт — набор вопросов");
inline const QString kHint = QStringLiteral(
    "Откройте папку с набором вопросов (файл «Коды.txt» и картинки) или демонстрационный набор.");
inline const QString kOpenFolder = QStringLiteral("Открыть папку с набором…");
inline const QString kDemoSet = QStringLiteral("Демонстрационный набор");
inline const QString kExit = QStringLiteral("Выход");
inline const QString kChooserTitle = QStringLiteral("Папка с набором вопросов");

// Every folder or file path in the reasons below passes through here, except the settings file,
// which is already a QString.
inline std::string quoted(const std::filesystem::path& path) {
    return "«" + quiz::textOf(path) + "»";
}
inline std::string noSuchFolder(const std::filesystem::path& folder) {
    return "Тест не загружен: папки " + quoted(folder) + " нет.";
}
inline std::string notAFolder(const std::filesystem::path& path) {
    return "Тест не загружен: " + quoted(path) + " — это файл, а не папка с набором вопросов.";
}
inline std::string demoNotInstalled(const std::filesystem::path& folder) {
    return "Демонстрационный набор не найден: в папке " + quoted(folder) +
           " нет файла вопросов «Коды.txt». Переустановите программу.";
}
// The reason ends the sentence as it stands, so it brings its own full stop.
inline std::string demoNotCopied(const std::filesystem::path& copy, const std::string& reason) {
    return "Демонстрационный набор не скопирован в папку " + quoted(copy) + ": " + reason;
}
// No line break at the end: the caller adds it when writing to the console.
inline std::string settingsNotSaved(const QString& file) {
    return "Тестолёт: не удалось запомнить последний набор в файле «" + utf8Text(file) + "».";
}

}  // namespace testolet::start_texts
