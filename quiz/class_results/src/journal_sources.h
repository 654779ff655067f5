#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "quiz/class_results/class_journal.h"

namespace quiz {

// One file of a class journal: where it is and how the teacher sees it named.
struct JournalSource {
    std::filesystem::path path;
    std::string name;  // «Результаты.txt», «Архив журнала/Результаты до … .txt»
};

// The files the class results read from a set folder, each once however many names or links
// lead to it: the archives of the journal's clearings, oldest first; the journal; and the
// other text files of the archive folder (copies, notes), which are no archives. A link that
// leads nowhere or round in a loop is named in failures.
struct JournalSources {
    std::vector<JournalSource> archives;
    std::vector<JournalSource> journal;  // none or one
    std::vector<JournalSource> strays;
};
JournalSources journalSources(const std::filesystem::path& folder,
                              std::vector<SourceFailure>& failures);

}  // namespace quiz
