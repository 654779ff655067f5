#pragma once

namespace testolet {

// Makes Qt's own texts Russian whatever the system's language: the context menus of text
// fields, the folder chooser, the standard buttons (Qt's translations qtbase_ru) and the dates
// and numbers of the standard dialogs. A QApplication must exist. Returns false, after a warning
// on stderr, when the translations are not installed; Qt's texts then stay English.
bool installRussianQtTexts();

}  // namespace testolet
