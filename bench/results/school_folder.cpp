/*
 * Makes up a school and writes its results into four files, three in the archive folder and the
 * journal beside it. The list of pupils is drawn first; each entry then picks a pupil, a way of
 * typing the name, the marks and a moment, and goes through the quiz library's recordLine. Both
 * random engines have fixed seeds and are drawn from in a fixed order, so one draw added or moved
 * changes the entries after it. Each file is built whole in UTF-8 and converted, where needed,
 * only when it is written.
 */
#include "school_folder.h"

#include <array>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "quiz/journal/journal.h"
#include "quiz/session/grading.h"
#include "quiz/text/calendar_date.h"
#include "quiz/text/text_codec.h"

namespace testolet::bench {
namespace {

// Masculine forms that take a plain «а» for a girl, which is what school() appends; a surname with
// another feminine ending would come out wrong.
const std::array<const char*, 40> kSurnames = {
    "Иванов",  "Смирнов", "Кузнецов", "Попов",       "Васильев", "Петров",    "Соколов", "Михайлов",
    "Новиков", "Фёдоров", "Морозов",  "Волков",      "Алексеев", "Лебедев",   "Семёнов", "Егоров",
    "Павлов",  "Козлов",  "Степанов", "Николаев",    "Орлов",    "Андреев",   "Макаров", "Никитин",
    "Захаров", "Зайцев",  "Соловьёв", "Борисов",     "Яковлев",  "Григорьев", "Романов", "Воробьёв",
    "Сергеев", "Кузьмин", "Фролов",   "Александров", "Дмитриев", "Королёв",   "Гусев",   "Киселёв"};
const std::array<const char*, 20> kBoys = {"Александр", "Максим",  "Артём",   "Михаил", "Даниил",
                                           "Иван",      "Дмитрий", "Кирилл",  "Андрей", "Егор",
                                           "Никита",    "Илья",    "Алексей", "Матвей", "Тимофей",
                                           "Роман",     "Фёдор",   "Глеб",    "Лев",    "Ян"};
const std::array<const char*, 20> kGirls = {
    "Анастасия", "Мария", "Анна",   "Виктория",  "Екатерина", "Софья", "Дарья",
    "Полина",    "Алиса", "Ксения", "Елизавета", "Варвара",   "Арина", "Вероника",
    "Алёна",     "Ирина", "Ульяна", "Ева",       "Милана",    "Вера"};
const std::array<const char*, 4> kLetters = {"А", "Б", "В", "Г"};
// Indexed like kLetters. Б and В both become B, so in this form 5Б and 5В read the same.
const std::array<const char*, 4> kLatinLetters = {"A", "B", "B", "G"};  // as typed in Latin

constexpr int kClasses = 7 * 4;  // 5А to 11Г
constexpr int kPerClass = 30;

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: below 0x80 one byte, 110xxxxx two (0xD0 >> 5 is 6),
        // anything else is taken as three. The text must therefore be valid UTF-8 without
        // four-byte characters.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : 3;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// Small letters of the Cyrillic capitals, Ё included.
std::string lower(const std::string& text) {
    std::string out;
    for (const std::string& c : characters(text)) {
        const auto second = c.size() == 2 ? static_cast<unsigned char>(c[1]) : 0;
        // Ё is D0 81, outside both ranges below, and its small letter is D1 91, so it needs a case
        // of its own.
        if (c == "Ё") {
            out += "ё";
        } else if (c[0] == '\xD0' && second >= 0x90 && second <= 0x9F) {
            // А to П keep their lead byte: К, D0 9A, becomes к, D0 BA.
            out += {'\xD0', static_cast<char>(second + 0x20)};
        } else if (c[0] == '\xD0' && second >= 0xA0 && second <= 0xAF) {
            // Р to Я move to the next lead byte: Р, D0 A0, becomes р, D1 80.
            out += {'\xD1', static_cast<char>(second - 0x20)};
        } else {
            out += c;
        }
    }
    return out;
}

// number is the year of the class as text, "5" to "11"; letter is an index from 0 to 3 into both
// kLetters and kLatinLetters.
struct Pupil {
    std::string surname;
    std::string name;
    std::string number;
    int letter = 0;
};

std::vector<Pupil> school() {
    std::mt19937 random(5);
    std::vector<Pupil> pupils;
    for (int c = 0; c < kClasses; ++c) {
        for (int p = 0; p < kPerClass; ++p) {
            const bool girl = random() % 2 == 0;
            std::string surname = kSurnames[random() % kSurnames.size()];
            if (girl) {
                surname += "а";
            }
            // Four classes share a year: c = 6 gives year 5 + 1 = 6 and letter 2, so 6В; the last,
            // c = 27, gives 11Г.
            pupils.push_back(
                {surname, girl ? kGirls[random() % kGirls.size()] : kBoys[random() % kBoys.size()],
                 std::to_string(5 + c / 4), c % 4});
        }
    }
    return pupils;
}

// One letter left out, doubled or swapped with the next, past the first.
std::string slip(const std::string& word, std::mt19937& random) {
    std::vector<std::string> letters = characters(word);
    // Gives 1 to size - 1, which keeps the first letter in place. The word needs at least two
    // characters, or the modulus would be zero; the shortest name here, «Ян», gives 1.
    const std::size_t at = 1 + random() % (letters.size() - 1);
    switch (random() % 3) {
        case 0:
            letters.erase(letters.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 1:
            letters.insert(letters.begin() + static_cast<std::ptrdiff_t>(at), letters[at]);
            break;
        default:
            // The last letter has no next one to swap with and is dropped instead. Swapping two
            // equal letters leaves the word as it was, as in «Анна» at 1, so a slip now and then
            // changes nothing.
            if (at + 1 < letters.size()) {
                std::swap(letters[at], letters[at + 1]);
            } else {
                letters.pop_back();
            }
    }
    std::string out;
    for (const std::string& letter : letters) {
        out += letter;
    }
    return out;
}

// The name a pupil types for one test: mostly as meant, else one of the ways of typing it; a
// slip of a letter in one test of a hundred, the class left out in one more.
std::string typedName(const Pupil& p, std::mt19937& random) {
    const std::string letter = kLetters[static_cast<std::size_t>(p.letter)];
    const std::string cls = p.number + letter;
    // One draw in a thousand decides, and the tests below must stay in rising order: 0-4 a slip in
    // the surname, 5-9 in the name, 10-19 no class, 20-599 the plain form. The 400 values left are
    // split by their last digit, 40 to each form.
    const unsigned way = random() % 1000;
    if (way < 5) {
        return slip(p.surname, random) + " " + p.name + " " + cls;
    }
    if (way < 10) {
        return p.surname + " " + slip(p.name, random) + " " + cls;
    }
    if (way < 20) {
        return p.surname + " " + p.name;
    }
    if (way < 600) {
        return p.surname + " " + p.name + " " + cls;
    }
    switch (way % 10) {
        case 0:
            return lower(p.surname) + " " + lower(p.name) + " " + lower(cls);
        case 1:
            return p.surname + " " + p.name + cls;
        case 2:
            return p.surname + " " + p.name + " " + p.number + "-" + lower(letter);
        case 3:
            return p.surname + " " + p.name + " " + p.number + " " + letter;
        case 4:
            return p.surname + " " + p.name + " " + p.number + "\"" + lower(letter) + "\"";
        case 5:
            // The last digit is 5 here, so way % 20 is 5 or 15 and the two endings get equal
            // shares: 605 gives the dot, 615 « класс».
            return p.surname + " " + p.name + " " + cls + (way % 20 < 10 ? "." : " класс");
        case 6:
            return cls + " " + p.surname + " " + p.name;
        case 7:
            return p.name + " " + p.surname + " " + cls;
        case 8:
            return p.surname + "  " + p.name + "  " + p.number +
                   kLatinLetters[static_cast<std::size_t>(p.letter)];
        default:
            return lower(p.surname) + " " + p.name + " " + lower(cls);
    }
}

std::string doubledQuotes(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out;
}

}  // namespace

void writeSchoolFolder(const std::filesystem::path& folder, int results) {
    const std::vector<Pupil> pupils = school();
    std::filesystem::create_directories(folder / quiz::kJournalArchiveFolderName);
    // The order matters: the index chooses the school year and the encoding below, and the last
    // file takes the remainder of the division.
    const std::array<std::filesystem::path, 4> files = {
        folder / quiz::kJournalArchiveFolderName / "Результаты до 30.06.2024 15-00-00.txt",
        folder / quiz::kJournalArchiveFolderName / "Результаты до 30.06.2025 15-00-00.txt",
        folder / quiz::kJournalArchiveFolderName / "Результаты до 30.06.2026 15-00-00.txt",
        folder / quiz::kJournalFileName};
    std::mt19937 random(23);
    std::uniform_int_distribution<std::size_t> pupilOf(0, pupils.size() - 1);
    const int perFile = results / 4;
    for (std::size_t file = 0; file < files.size(); ++file) {
        std::string text = "\"\"\r\n";
        // The last file takes what the division leaves: 10 results are split 2, 2, 2 and 4. With
        // fewer than four results the archives hold only the empty entry, and the divisions by
        // count below are not reached for them.
        const int count = file + 1 == files.size() ? results - 3 * perFile : perFile;
        for (int i = 0; i < count; ++i) {
            const Pupil& pupil = pupils[pupilOf(random)];
            // given is 5 to 24 and right 0 to given, so the percentage never divides by zero or
            // passes 100.
            const auto given = static_cast<std::int16_t>(5 + random() % 20);
            const auto right = static_cast<std::int16_t>(random() % (given + 1));
            // A school year from September to May, 270 days of it.
            const int day = i * 270 / count;
            // Through the day from 8:00 to 18:00, as the journal is appended to.
            const int second = 8 * 3600 + static_cast<int>(static_cast<long long>(i) * 270 % count *
                                                           36000 / count);
            // The remainder of i * 270 / count is how far the day has gone. With 250000 entries, i
            // = 463 gives 125010, so 18001 seconds after 8:00, written as 13:00:01. The product
            // with 36000 passes the range of int, hence long long. The hour has no leading zero.
            const std::string time = std::to_string(second / 3600) + ":" +
                                     quiz::twoDigits(second / 60 % 60) + ":" +
                                     quiz::twoDigits(second % 60);
            // Months are taken as 30 days and run from 9 to 17; those above 12 belong to the next
            // year. Day 130 of the first file gives month 13, so January 2024.
            const int month = 9 + day / 30;
            const int year = 2023 + static_cast<int>(file) + (month > 12 ? 1 : 0);
            // The day of the month stays within 1 to 28, so the date exists in February too; day
            // 130 becomes 19.01.
            const std::string date = quiz::twoDigits(1 + day % 28) + "." +
                                     quiz::twoDigits(month > 12 ? month - 12 : month) + "." +
                                     std::to_string(year);
            const std::string line =
                quiz::recordLine({typedName(pupil, random), given, right,
                                  quiz::gradeFor(quiz::percentage(right, given)), date, time});
            text += '"';
            // The whole entry stands in quotes, so a quote inside it is doubled: a class typed as
            // 5"а" is stored as 5""а"" and does not end the entry early.
            text += doubledQuotes(line);
            text += "\"\r\n";
            // A bare line outside any quotes, after the 5000th entry, the 10000th and so on; a
            // file with fewer entries has none.
            if (i % 5000 == 4999) {
                text += "исправлено вручную\r\n";
            }
        }
        // Binary mode keeps the line ends exactly as built above. Files 0 and 2 become
        // Windows-1251; file 1 and the journal stay UTF-8.
        std::ofstream(files[file], std::ios::binary)
            << (file % 2 == 0 ? quiz::encodeWindows1251(text).bytes : text);
    }
}

}  // namespace testolet::bench
