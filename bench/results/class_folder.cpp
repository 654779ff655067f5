/*
 * Writes a year's worth of made-up class results as three archived journals and a current one.
 * Each record joins a pupil, a score and a date and is formatted by the quiz's own recordLine,
 * then wrapped in quotes. Names are typed in several ways, encodings alternate between files and
 * stray lines are mixed in, so a reader meets uneven input. One generator runs through all four
 * files, so adding or moving a draw changes everything after it.
 */
#include "class_folder.h"

#include <array>
#include <fstream>
#include <random>
#include <string>

#include "quiz/class_results/class_journal.h"
#include "quiz/session/grading.h"
#include "quiz/text/text_codec.h"

namespace testolet::bench {
namespace {

const std::array<const char*, 10> kSurnames = {"Иванов",  "Петрова",  "Сидоров", "Орлова",
                                               "Ким",     "Кузнецов", "Ёлкина",  "Смирнов",
                                               "Волкова", "Лебедев"};
const std::array<const char*, 8> kFirstNames = {"Пётр",  "Аня",  "Олег",  "Ира",
                                                "Денис", "Катя", "Артём", "Лена"};

// One of the ways the pupil types the name: as meant, in small letters, with the class apart.
std::string typedName(int pupil, int way) {
    // The number is split into digits: 123 gives surname 3, first name 12 % 8 = 4, class 5 + 1 = 6
    // and, being odd, the second letter. Numbers below 560 therefore give distinct pupils.
    const std::string surname = kSurnames[static_cast<std::size_t>(pupil % 10)];
    const std::string name = kFirstNames[static_cast<std::size_t>(pupil / 10 % 8)];
    const std::string number = std::to_string(5 + pupil / 80 % 7);
    const std::string letter = pupil % 2 == 0 ? "А" : "Б";
    switch (way) {
        case 0:
            return surname + " " + name + " " + number + letter;
        case 1:
            return surname + "  " + name + " " + number + " " + letter;
        default:
            return surname + " " + name + " " + number + (pupil % 2 == 0 ? "а" : "б");
    }
}

}  // namespace

void writeClassFolder(const std::filesystem::path& folder, int results) {
    std::filesystem::create_directories(folder / quiz::kJournalArchiveFolderName);
    const std::array<std::filesystem::path, 4> files = {
        folder / quiz::kJournalArchiveFolderName / "Результаты до 01.11.2026 15-00-00.txt",
        folder / quiz::kJournalArchiveFolderName / "Результаты до 30.12.2026 15-00-00.txt",
        folder / quiz::kJournalArchiveFolderName / "Результаты до 20.03.2027 15-00-00.txt",
        folder / "Результаты.txt"};
    std::mt19937 random(17);
    std::uniform_int_distribution<int> pupilOf(0, 399);
    std::uniform_int_distribution<int> wayOf(0, 5);
    // The current journal takes the remainder: 10 results make 2, 2, 2 and 4.
    const int perFile = results / 4;
    for (std::size_t file = 0; file < files.size(); ++file) {
        std::string text = "\"\"\r\n";
        const int count = file + 1 == files.size() ? results - 3 * perFile : perFile;
        for (int i = 0; i < count; ++i) {
            const int pupil = pupilOf(random);
            // given is 5 to 24, and right is 0 to given, so the percentage never exceeds 100 or
            // divides by zero.
            const auto given = static_cast<std::int16_t>(5 + random() % 20);
            const auto right = static_cast<std::int16_t>(random() % (given + 1));
            // Each file spans 60 days in rising order, the first from day 1, the second from day
            // 61. With a count of 0 the loop is not entered, so nothing is divided by it.
            const int day = 1 + static_cast<int>(file) * 60 + i * 60 / count;
            // Months are cut to 28 days so that every date exists: day 1 becomes 2.9.2026, day 61
            // becomes 6.11.2026.
            const std::string date = std::to_string(1 + day % 28) + "." +
                                     std::to_string(1 + (8 + day / 28) % 12) + ".2026";
            // Draws of 0 to 3 all become way 0, so about four names in six are typed as meant.
            text += "\"" +
                    quiz::recordLine({typedName(pupil, std::max(0, wayOf(random) - 3)), given,
                                      right, quiz::gradeFor(quiz::percentage(right, given)), date,
                                      std::to_string(8 + i % 7) + ":05:07"}) +
                    "\"\r\n";
            // After every 5000th record comes a line that is not a record.
            if (i % 5000 == 4999) {
                text += "исправлено вручную\r\n";
            }
        }
        // The first and third files are in Windows-1251, the others keep the text's own bytes.
        // Binary mode leaves the written line ends as they are on every platform.
        std::ofstream(files[file], std::ios::binary)
            << (file % 2 == 0 ? quiz::encodeWindows1251(text).bytes : text);
    }
}

}  // namespace testolet::bench
