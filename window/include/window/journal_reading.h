#pragma once

#include <cstdint>
#include <filesystem>

namespace testolet {

// «Результаты» reads and converts a journal of up to this many bytes on the window's thread,
// in the frame that shows the panel, and a longer one off it, the panel showing at once and the
// lines following when the read is done. The list takes its first 2 500 lines at once; a
// typical journal line (a name with its class, the counts, the grade, date and time) is some
// 90 bytes, so 1 MiB holds those 2 500 lines four times over (about 11 000 lines) and is still
// read and converted in about one frame, as a handler may take (10 000 such lines take some
// 14 ms in the handler benchmark); a million lines take well over a second.
inline constexpr std::uintmax_t kJournalBytesReadAtOnce = std::uintmax_t{1} << 20;

// Whether the journal at path is longer than kJournalBytesReadAtOnce. Whatever cannot be
// measured (no journal yet, a folder or device in its place, no access) counts as short: the
// core's read then gives nothing or its failure at once, as for any short journal.
bool readsJournalOffThread(const std::filesystem::path& journal);

}  // namespace testolet
