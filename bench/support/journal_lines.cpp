#include "journal_lines.h"

#include "quiz/grading.h"
#include "quiz/journal.h"

namespace bench {

void writeJournal(const std::filesystem::path& folder, int lineCount) {
    const std::filesystem::path path = folder / std::filesystem::path(quiz::kJournalFileName);
    std::filesystem::remove(path);
    for (int i = 0; i < lineCount; ++i) {
        const auto given = static_cast<std::int16_t>(1 + i % 100);
        const auto right = static_cast<std::int16_t>((i * 7) % (given + 1));
        const quiz::RecordPieces pieces{"Иванова Мария, 11 \"Б\" класс",
                                        given,
                                        right,
                                        quiz::gradeFor(quiz::percentage(right, given)),
                                        "19.12.2024",
                                        std::to_string(8 + i % 10) + ":05:07"};
        quiz::appendJournalEntry(path, quiz::recordLine(pieces));
    }
}

}  // namespace bench
