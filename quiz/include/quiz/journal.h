#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quiz {

// The results journal of a folder.
inline const std::string kJournalFileName = "Результаты.txt";

// The results journal: one quoted entry per line, Windows-1251, CR LF. A double quote inside
// an entry is written doubled. Failures throw QuizError JournalNotWritable naming the file.
void appendJournalEntry(const std::filesystem::path& path, const std::string& entry);
void clearJournalFile(const std::filesystem::path& path);
// The fields of the journal as texts; a journal that does not exist yet gives none.
std::vector<std::string> readJournalFile(const std::filesystem::path& path);

}  // namespace quiz
