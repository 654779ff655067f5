#include "journal_lines.h"

#include "quiz/grading.h"
#include "quiz/journal.h"
#include "quiz/text_codec.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

namespace {

std::string lineNumbered(int i) {
    const auto given = static_cast<std::int16_t>(1 + i % 100);
    const auto right = static_cast<std::int16_t>((i * 7) % (given + 1));
    const quiz::RecordPieces pieces{"Иванова Мария, 11 \"Б\" класс",
                                    given,
                                    right,
                                    quiz::gradeFor(quiz::percentage(right, given)),
                                    "19.12.2024",
                                    std::to_string(8 + i % 10) + ":05:07"};
    return quiz::recordLine(pieces);
}

}  // namespace

void writeJournal(const std::filesystem::path& folder, int lineCount) {
    const std::filesystem::path path = folder / std::filesystem::path(quiz::kJournalFileName);
    std::filesystem::remove(path);
    for (int i = 0; i < lineCount; ++i) {
        quiz::appendJournalEntry(path, lineNumbered(i));
    }
}

void writeJournalAtOnce(const std::filesystem::path& folder, int lineCount) {
    const std::filesystem::path path = folder / std::filesystem::path(quiz::kJournalFileName);
    constexpr int kDistinct = 1000;  // lines repeat after these
    std::vector<std::string> lines;
    for (int i = 0; i < std::min(lineCount - 1, kDistinct); ++i) {
        std::string entry = "\"";
        for (const char c : lineNumbered(i)) {
            entry += c;
            if (c == '"') {
                entry += '"';
            }
        }
        lines.push_back(quiz::encodeWindows1251(entry + "\"\r\n").bytes);
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int i = 0; i + 1 < lineCount; ++i) {
            out << lines[static_cast<std::size_t>(i % kDistinct)];
        }
    }
    // The last line as a trainer writes it, which also flushes the whole file to the disk.
    quiz::appendJournalEntry(path, lineNumbered(lineCount - 1));
}

}  // namespace bench
