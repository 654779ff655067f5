#pragma once

#include <string>

// The fixed names of a set folder's own files and folders, in one place: every rule that
// keeps them apart from a teacher's pictures and exports reads them here.
namespace quiz {

// The question file of a folder.
inline const std::string kQuestionFileName = "Коды.txt";

// The results journal of a folder.
inline const std::string kJournalFileName = "Результаты.txt";

// The archive of clearings, a subfolder of the journal's folder.
inline const std::string kJournalArchiveFolderName = "Архив журнала";

// The set editor's own file in a set folder, and the folder where a save keeps every file it
// replaced, one subfolder a save.
inline const std::string kSetSourceFileName = "Набор.testolet.json";
inline const std::string kPreviousVersionsFolderName = "Прежние версии";

}  // namespace quiz
