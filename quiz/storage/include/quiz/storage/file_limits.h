#pragma once

#include <cstddef>
#include <cstdint>

namespace quiz {

// The most the core takes from a file of a set folder. A file past its cap is refused with a
// message naming the cap, so that no memory is ever taken by the size a file claims.

// «Коды.txt»: a hundred questions need a few kilobytes.
inline constexpr std::uint64_t kMaxQuestionFileBytes = std::uint64_t{1} << 20;
// The title of a test, in characters.
inline constexpr std::size_t kMaxTitleCharacters = 1000;
// The journal and each archive file, as the results panel and the results readers take them.
inline constexpr std::uint64_t kMaxJournalBytes = std::uint64_t{256} << 20;
// One entry of the journal as it is shown; a longer one is shown cut, marked as such.
inline constexpr std::size_t kMaxJournalLineBytes = 4096;
// The owner named in the journal's lock file.
inline constexpr std::size_t kMaxLockOwnerBytes = 4096;

}  // namespace quiz
