#pragma once

#include <cstdint>
#include <filesystem>

namespace testolet {

// «Результаты» reads and converts a journal of up to this many bytes on the window's thread,
// in the frame that shows the panel, and a longer one off it, the panel showing at once and the
// lines following when the read is done. A typical journal line (a name with its class, the
// counts, the grade, date and time) is some 90 bytes, so 256 KiB is about 2 900 lines: a bit
// more than the 2 500 the list takes at once, which a class's year of tests seldom reaches and
// which then shows with the panel as before. A longer journal on the window's thread would
// bring its frame near a frame's length (10 000 lines took 10-22 ms of it on a busy machine),
// and a million lines take well over a second.
inline constexpr std::uintmax_t kJournalBytesReadAtOnce = std::uintmax_t{256} << 10;

// Whether the journal at path is longer than kJournalBytesReadAtOnce. Whatever cannot be
// measured (no journal yet, a folder or device in its place, no access) counts as short: the
// core's read then gives nothing or its failure at once, as for any short journal.
bool readsJournalOffThread(const std::filesystem::path& journal);

}  // namespace testolet
