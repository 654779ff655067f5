#pragma once

#include <filesystem>

namespace bench {

// Writes a results journal of lineCount record lines, as graded tests leave them, into folder.
void writeJournal(const std::filesystem::path& folder, int lineCount);

}  // namespace bench
