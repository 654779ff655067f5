// A school year of three classes as pupils type their names, spread over two archives (UTF-8
// and UTF-16) and the journal (Windows-1251), with a copy of an archive: after the automatic
// merges and the teacher's answers to the suggestions, every pupil's figures are the ones the
// year was made with, and no two pupils are ever one row.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/pupil_decisions.h"
#include "quiz/class_results/pupil_suggestions.h"
#include "quiz/class_results/pupil_summary.h"
#include "quiz/journal/journal.h"
#include "quiz/session/grading.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"
#include "quiz/text/utf16_text.h"
#include "temp_folder.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using testolet::testing::TempFolder;

struct Pupil {
    std::string surname;
    std::string name;
    std::string number;       // of the class
    std::string letter;       // upper case
    std::string latinLetter;  // the same letter in the Latin layout, or the Cyrillic one
};

const std::vector<Pupil> kPupils = {
    {"Гусев", "Глеб", "10", "В", "B"},      {"Орлова", "Мария", "10", "В", "B"},
    {"Ким", "Ян", "10", "В", "B"},          {"Лебедева", "Анна", "10", "В", "B"},
    {"Петров", "Илья", "11", "А", "a"},     {"Борисов", "Тимофей", "11", "А", "a"},
    {"Гусева", "Виктория", "11", "А", "a"}, {"Петрова", "Ирина", "11", "А", "a"},
    {"Новиков", "Фёдор", "11", "Б", "Б"},   {"Смирнов", "Олег", "11", "Б", "Б"},
    {"Гусев", "Глеб", "11", "Б", "Б"},  // the name of another pupil, in another class
};

std::string lower(const std::string& word) {
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto byte = static_cast<unsigned char>(word[i]);
        if (byte == 0xD0 && i + 1 < word.size()) {
            const auto next = static_cast<unsigned char>(word[i + 1]);
            if (next >= 0x90 && next <= 0x9F) {  // А-П
                out += '\xD0';
                out += static_cast<char>(next + 0x20);
                ++i;
                continue;
            }
            if (next >= 0xA0 && next <= 0xAF) {  // Р-Я
                out += '\xD1';
                out += static_cast<char>(next - 0x20);
                ++i;
                continue;
            }
        }
        out += word[i];
    }
    return out;
}

constexpr int kKinds = 14;
constexpr int kTypo = 12;
constexpr int kNoClass = 13;

// The name pupil p types in a test of kind k: twelve kinds that need no decision, then a slip
// of one letter and the name without its class.
std::string typed(const Pupil& p, int kind) {
    const std::string cls = p.number + p.letter;
    switch (kind) {
        case 0:
            return p.surname + " " + p.name + " " + cls;
        case 1:
            return lower(p.surname) + " " + p.name + p.number + p.latinLetter;
        case 2:
            return p.surname + " " + p.name + " " + p.number + "-" + lower(p.letter);
        case 3:
            return p.surname + " " + p.name + " " + p.number + " - " + p.letter;
        case 4:
            return lower(p.surname) + " " + lower(p.name) + " " + p.number + "\"" +
                   lower(p.letter) + "\"";
        case 5:
            return p.surname + " " + p.name + " " + p.number + " \"" + p.letter + "\"";
        case 6:
            return p.surname + " " + p.name + " " + cls + ".";
        case 7:
            return p.surname + " " + p.name + " " + cls + ",";
        case 8:
            return p.surname + " " + p.name + " " + p.number + " " + p.letter + " класс";
        case 9:
            return lower(cls) + " " + lower(p.surname) + " " + lower(p.name);
        case 10:
            return p.name + " " + p.surname + " " + cls;
        case 11:
            return "  " + p.surname + "  " + p.name + "   " + cls + " ";
        case kTypo:
            return p.surname.substr(0, 2) + p.surname.substr(4) + " " + p.name + " " + cls;
        default:
            return p.surname + " " + p.name;
    }
}

struct Truth {
    int tests = 0;
    int questions = 0;
    int right = 0;
    int gradeSum = 0;
};

struct Year {
    std::map<std::string, std::size_t> pupilOfName;  // every name typed → the pupil
    std::vector<Truth> truth;
};

// Forty tests a pupil, the first fifteen of everyone in the first archive, the next fifteen in
// the second, the rest in the journal.
Year writeYear(const TempFolder& folder) {
    Year year;
    year.truth.resize(kPupils.size());
    std::vector<std::string> parts(3);
    for (int t = 0; t < 40; ++t) {
        for (std::size_t p = 0; p < kPupils.size(); ++p) {
            int kind = static_cast<int>((t * 5 + p * 3) % kKinds);
            if (p == 10 && kind == kNoClass) {
                kind = 0;  // the other Гусев Глеб always types his class
            }
            const std::string name = typed(kPupils[p], kind);
            const auto [known, added] = year.pupilOfName.emplace(name, p);
            EXPECT_EQ(known->second, p) << "two pupils type " << name;
            const int given = 5 + static_cast<int>((t * 3 + p) % 16);
            const int right = given * static_cast<int>((t * 5 + p * 3) % 11) / 10;
            const auto grade = gradeFor(
                percentage(static_cast<std::int16_t>(right), static_cast<std::int16_t>(given)));
            Truth& truth = year.truth[p];
            ++truth.tests;
            truth.questions += given;
            truth.right += right;
            truth.gradeSum += *grade;
            const int day = t * 6;  // from 1 September, in months of 28 days
            const int month = 9 + day / 28;
            const std::string date = twoDigits(day % 28 + 1) + "." +
                                     twoDigits(month > 12 ? month - 12 : month) + "." +
                                     (month > 12 ? "2027" : "2026");
            std::string doubled;
            for (const char c : name) {
                doubled += c;
                if (c == '"') {
                    doubled += '"';
                }
            }
            parts[t < 15   ? 0
                  : t < 30 ? 1
                           : 2] += "\"" + doubled + " : вопросов - " + std::to_string(given) +
                                   "(верно -" + std::to_string(right) + ") - оценка " +
                                   std::to_string(*grade) + "  (" + date + "  " +
                                   std::to_string(8 + static_cast<int>(p)) + ":0" +
                                   std::to_string(t % 10) + ":00)\"\r\n";
        }
    }
    const std::string archive = kJournalArchiveFolderName + "/Результаты до ";
    fs::create_directory(pathIn(folder.path(), kJournalArchiveFolderName));
    folder.write(archive + "01.12.2026 16-00-00.txt", parts[0]);
    folder.write(archive + "01.12.2026 16-00-00 - копия.txt", parts[0]);
    folder.write(archive + "10.03.2027 16-00-00.txt",
                 "\xFF\xFE" + encodeUtf16(parts[1], Utf16Order::LittleEndian));
    folder.write(kJournalFileName, encodeWindows1251("\"\"\r\n" + parts[2]).bytes);
    return year;
}

// The one pupil of every name of the row; fails when a row holds two.
std::size_t pupilOfRow(const Year& year, const PupilSummary& row) {
    std::set<std::size_t> found;
    for (const NameVariant& variant : row.variants) {
        found.insert(year.pupilOfName.at(variant.name));
    }
    EXPECT_EQ(found.size(), 1u) << "a row holds two pupils: " << row.name;
    return *found.begin();
}

TEST(GeneratedYear, EveryPupilsFiguresAreTrueAfterTheMergesAndTheTeachersAnswers) {
    TempFolder folder;
    const Year year = writeYear(folder);
    const ClassJournal journal = readClassJournal(folder.path());
    ASSERT_EQ(journal.records.size(), 40 * kPupils.size());

    // Without a decision: each pupil's main row holds the twelve kinds that need none.
    std::vector<PupilSummary> rows = summarisePupils(journal.records);
    for (const PupilSummary& row : rows) {
        pupilOfRow(year, row);
    }
    PupilDecisions decisions;
    const std::vector<PupilSuggestion> suggestions = suggestSamePupils(rows, decisions);
    int kept = 0;
    for (const PupilSuggestion& suggestion : suggestions) {
        const bool same =
            pupilOfRow(year, rows[suggestion.first]) == pupilOfRow(year, rows[suggestion.second]);
        auto pair = std::pair(rows[suggestion.first].name, rows[suggestion.second].name);
        (same ? decisions.same : decisions.different).push_back(pair);
        kept += same ? 0 : 1;
    }
    // The nameless «Гусев Глеб» is offered to both classes: one of the two is turned down.
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(rows.size(), decisions.same.size() + kPupils.size());

    writePupilDecisions(folder.path(), decisions);
    const PupilDecisionsReading read = readPupilDecisions(folder.path());
    EXPECT_TRUE(read.problems.empty());
    rows = summarisePupils(journal.records, {}, read.decisions);
    ASSERT_EQ(rows.size(), kPupils.size());
    for (const PupilSummary& row : rows) {
        const std::size_t p = pupilOfRow(year, row);
        const Truth& truth = year.truth[p];
        EXPECT_EQ(row.tests.size(), static_cast<std::size_t>(truth.tests)) << row.name;
        EXPECT_EQ(row.questions, truth.questions) << row.name;
        EXPECT_EQ(row.right, truth.right) << row.name;
        EXPECT_DOUBLE_EQ(row.averageGrade, double(truth.gradeSum) / truth.tests) << row.name;
        EXPECT_EQ(row.className, kPupils[p].number + kPupils[p].letter) << row.name;
    }
    EXPECT_TRUE(suggestSamePupils(rows, read.decisions).empty());

    // Picking from the rows summed once gives what summing with the filter gives.
    for (const char* text : {"", "гусев", "11а", "глеб 11б", "петров илья", "нет такого", "10"}) {
        for (const std::size_t minTests : {0u, 1u, 40u, 41u}) {
            const RecordFilter filter{text, CalendarDate{2026, 10, 1}, {}, minTests};
            RecordFilter dates = filter;
            dates.text.clear();
            dates.minTests = 0;
            const auto picked =
                pickPupils(summarisePupils(journal.records, dates, read.decisions), filter);
            const auto summed = summarisePupils(journal.records, filter, read.decisions);
            ASSERT_EQ(picked.size(), summed.size()) << text << " " << minTests;
            for (std::size_t i = 0; i < picked.size(); ++i) {
                EXPECT_EQ(picked[i].name, summed[i].name);
                EXPECT_EQ(picked[i].tests, summed[i].tests);
            }
        }
    }
}

}  // namespace
}  // namespace quiz
