// Arbitrary bytes as one entry of the journal: read as a record line, the pieces build the same
// line back; shown in the results panel, an entry is never longer than its cap and its note,
// begins with the entry's own bytes and, from UTF-8, stays UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "quiz/journal/journal.h"
#include "quiz/session/grading.h"
#include "quiz/storage/file_limits.h"
#include "quiz/text/text_codec.h"

using quiz::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (const auto pieces = quiz::parseRecordLine(bytes)) {
        const auto again = quiz::parseRecordLine(quiz::recordLine(*pieces));
        require(again.has_value(), "a record line built from its pieces reads again", bytes);
        if (pieces->date.find("  ") == std::string::npos) {
            require(*again == *pieces, "the pieces read back are the pieces", bytes);
        }
    }
    const std::string shown = quiz::shownJournalEntry(bytes);
    if (bytes.size() <= quiz::kMaxJournalLineBytes) {
        require(shown == bytes, "an entry within the cap is shown whole");
    } else {
        require(shown.size() < quiz::kMaxJournalLineBytes + 200, "a long entry is shown cut");
        const std::size_t kept = shown.find("… [запись обрезана");
        require(kept != std::string::npos && kept <= quiz::kMaxJournalLineBytes &&
                    bytes.compare(0, kept, shown, 0, kept) == 0,
                "a cut entry begins with its own bytes");
        require(!quiz::isValidUtf8(bytes) || quiz::isValidUtf8(shown),
                "a UTF-8 entry is cut at a whole character");
    }
    return 0;
}
