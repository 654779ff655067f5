#pragma once

#include <filesystem>

namespace testolet::bench {

// Writes a results journal of lineCount record lines, as graded tests leave them, into folder.
void writeJournal(const std::filesystem::path& folder, int lineCount);
// The same bytes written at once, without a lock or a flush per line: for journals of a
// million lines.
void writeJournalAtOnce(const std::filesystem::path& folder, int lineCount);

}  // namespace testolet::bench
