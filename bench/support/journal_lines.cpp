#include "journal_lines.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "quiz/journal/journal.h"
#include "quiz/session/grading.h"
#include "quiz/text/text_codec.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace testolet::bench {
namespace {

constexpr int kDistinctLines = 100;

std::string recordOf(int i) {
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

// The bytes up to the end of the count-th line.
std::string firstLines(const std::string& bytes, int count) {
    std::size_t end = 0;
    for (int line = 0; line < count; ++line) {
        end = bytes.find("\r\n", end) + 2;
    }
    return bytes.substr(0, end);
}

}  // namespace

// The first hundred entries go in as the trainer writes them, each through the core's append
// with its lock and flush; the rest of the journal repeats them, so that a million lines take
// a second to write instead of hours.
void writeJournal(const std::filesystem::path& folder, int lineCount) {
    const std::filesystem::path path = folder / std::filesystem::path(quiz::kJournalFileName);
    std::filesystem::remove(path);
    const int distinct = std::min(lineCount, kDistinctLines);
    for (int i = 0; i < distinct; ++i) {
        quiz::appendJournalEntry(path, recordOf(i));
    }
    if (lineCount <= distinct) {
        return;
    }
    std::string block;
    {
        std::ifstream in(path, std::ios::binary);
        block.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    int written = distinct;
    for (; written + distinct <= lineCount; written += distinct) {
        out << block;
    }
    out << firstLines(block, lineCount - written);
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void writeJournalAtOnce(const std::filesystem::path& folder, int lineCount) {
    const std::filesystem::path path = folder / std::filesystem::path(quiz::kJournalFileName);
    constexpr int kDistinct = 1000;  // lines repeat after these
    std::vector<std::string> lines;
    for (int i = 0; i < std::min(lineCount - 1, kDistinct); ++i) {
        std::string entry = "\"";
        for (const char c : recordOf(i)) {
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
    quiz::appendJournalEntry(path, recordOf(lineCount - 1));
}

}  // namespace testolet::bench
