#pragma once

#include <filesystem>
#include <string>

namespace quiz {

// The append of appendJournalEntry for a caller that already holds the journal's lock, so
// that more than the entry can be written in the same turn. Throws as appendJournalEntry.
void appendJournalEntryHoldingLock(const std::filesystem::path& path, const std::string& entry);

}  // namespace quiz
