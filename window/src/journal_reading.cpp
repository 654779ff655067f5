/*
 * Tells by file size alone whether a journal exceeds the read-at-once limit; an unreadable size
 * gives false.
 */
#include "window/journal_reading.h"

#include <system_error>

namespace testolet {

bool readsJournalOffThread(const std::filesystem::path& journal) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(journal, error);
    return !error && bytes > kJournalBytesReadAtOnce;
}

}  // namespace testolet
