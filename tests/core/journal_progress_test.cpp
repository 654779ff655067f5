// How far the reading of a class's journal and archives has come: through the bytes of the
// files, never going back, ending at all of them, and with nothing to read done at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/journal/journal.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "temp_folder.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using testolet::testing::TempFolder;

std::string lines(int count, const std::string& date) {
    std::string text = "\"\"\r\n";
    for (int i = 0; i < count; ++i) {
        text += "\"Ученик " + std::to_string(i % 40) +
                " 9А : вопросов - 10(верно -7) - оценка 4  (" + date + "  9:05:07)\"\r\n";
    }
    return text;
}

TEST(JournalProgress, RunsThroughTheBytesOfEveryFileToTheirSum) {
    TempFolder folder;
    fs::create_directory(pathIn(folder.path(), kJournalArchiveFolderName));
    const std::string archive = lines(50000, "01.11.2026");
    folder.write(kJournalArchiveFolderName + "/Результаты до 30.11.2026 15-00-00.txt", archive);
    const std::string journal = encodeWindows1251(lines(30000, "01.12.2026")).bytes;
    folder.write(kJournalFileName, journal);
    const std::uintmax_t bytes = archive.size() + journal.size();

    std::vector<std::pair<std::uintmax_t, std::uintmax_t>> reports;
    const ClassJournal read = readClassJournal(
        folder.path(),
        [&](std::uintmax_t done, std::uintmax_t total) { reports.emplace_back(done, total); });
    ASSERT_EQ(read.records.size(), 80000u);
    // Reports within the files too, not only one per file.
    ASSERT_GT(reports.size(), 3u);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].second, bytes);
        if (i > 0) {
            EXPECT_GE(reports[i].first, reports[i - 1].first) << "report " << i;
        }
    }
    EXPECT_LT(reports.front().first, archive.size());
    EXPECT_EQ(reports.back().first, bytes);
}

TEST(JournalProgress, AFolderWithoutResultsIsDoneAtOnce) {
    TempFolder folder;
    std::vector<std::pair<std::uintmax_t, std::uintmax_t>> reports;
    readClassJournal(folder.path(), [&](std::uintmax_t done, std::uintmax_t total) {
        reports.emplace_back(done, total);
    });
    EXPECT_EQ(reports, (std::vector<std::pair<std::uintmax_t, std::uintmax_t>>{{0, 0}}));
}

}  // namespace
}  // namespace quiz
