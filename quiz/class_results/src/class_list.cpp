/*
 * Turns a pupil list, typed line by line or saved as a table, into names followed by their class.
 * readClassList checks the file, decodes it and hands the text to parseClassList, which cuts it
 * into lines, looks for a header row and lets pupilOf take the remaining lines apart. The columns
 * and separator found in the header hold for the lines below it. A line that gives no name, or a
 * file that is refused, becomes a message in the result, so one bad line does not stop the rest.
 */
#include "quiz/class_results/class_list.h"

#include <system_error>

#include "quiz/class_results/pupil_name.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// In bytes: 1 << 20 is 1,048,576, and a file of exactly that size is still read because the check
// is a strict greater-than.
constexpr std::uintmax_t kMaxListSize = 1 << 20;

// Blank lines stay in the result as empty strings, so that an index plus one is the line number
// shown in messages. Dropping '\r' makes Windows line ends give the same lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A last line without '\n' still counts; text that ends in '\n' gets no extra empty line.
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// The fields of a CSV line, double quotes allowed.
std::vector<std::string> fieldsOf(const std::string& line, char separator) {
    // Starting with one field means n unquoted separators give n + 1 fields, and an empty line
    // gives one empty field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // Inside quotes a doubled quote stands for one: "a""b";c gives a"b and c. The ++i
            // skips the second quote, which would otherwise end the quoted part.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added space flushes the last word, so nothing is left over after the loop.
    for (const char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    return words;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

bool isPatronymic(const std::string& word) {
    const std::string folded = pupilKey(word);
    for (const char* end : {"ович", "евич", "ьич", "овна", "евна", "ична", "инична"}) {
        // Sizes are in bytes and a Cyrillic letter takes two in UTF-8, so at least two letters
        // must stand before the ending: «ильич» has 10 bytes, more than 6 + 2.
        if (folded.size() > std::string(end).size() + 2 && folded.ends_with(end)) {
            return true;
        }
    }
    return false;
}

// Positions count from 0; -1 marks a column the header lacks, which field() reads as an empty
// string.
struct Columns {
    int surname = -1;
    int name = -1;
    int full = -1;
    int className = -1;
};

// The columns a header row names; none known: not a header.
std::optional<Columns> headerOf(const std::vector<std::string>& fields) {
    Columns columns;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string word = pupilKey(fields[i]);
        const int at = static_cast<int>(i);
        if (word == "фамилия") {
            columns.surname = at;
        } else if (word == "имя") {
            columns.name = at;
        } else if (word == "фио" || word == "ученик" || word == "фамилия имя" ||
                   word == "фамилия, имя" || word == "фамилия имя отчество") {
            columns.full = at;
        } else if (word == "класс") {
            columns.className = at;
        }
    }
    // «Имя» or «Класс» alone make no header: without a surname or full-name column a row could not
    // give a whole name.
    if (columns.full < 0 && columns.surname < 0) {
        return std::nullopt;
    }
    return columns;
}

std::string field(const std::vector<std::string>& fields, int at) {
    return at >= 0 && static_cast<std::size_t>(at) < fields.size() ? fields[at] : std::string();
}

// A header row of a register's table, with the separator its fields are split at.
struct Header {
    Columns columns;
    char separator = 0;
};

std::optional<Header> headerIn(const std::string& line) {
    // The order matters: «Фамилия, имя;Класс» split at ';' gives a full-name and a class column,
    // while a comma tried first would give «Фамилия» and «имя;Класс» and lose the class.
    for (const char candidate : {';', ',', '\t'}) {
        if (line.find(candidate) != std::string::npos) {
            if (const std::optional<Columns> columns = headerOf(fieldsOf(line, candidate))) {
                return Header{*columns, candidate};
            }
        }
    }
    return std::nullopt;
}

// A pupil of the list as a line gives it: the words of the name, the class where one is given.
struct ListedPupil {
    std::vector<std::string> words;
    std::string className;
};

ListedPupil pupilOf(const std::string& line, const std::optional<Header>& header) {
    ListedPupil pupil;
    std::string name = line;
    if (header) {
        const Columns& columns = header->columns;
        const std::vector<std::string> fields = fieldsOf(line, header->separator);
        // A full-name column wins over separate ones. If the surname or name is missing, only a
        // stray space remains, which wordsOf drops.
        name = columns.full >= 0
                   ? field(fields, columns.full)
                   : field(fields, columns.surname) + " " + field(fields, columns.name);
        pupil.className = field(fields, columns.className);
    }
    pupil.words = wordsOf(name);
    if (const std::string typedClass = classOf(name);
        pupil.className.empty() && !typedClass.empty()) {
        pupil.className = typedClass;  // «Петров Илья 11 А», «11б Новиков Фёдор»
        std::vector<std::string>& words = pupil.words;
        if (words.size() > 1 && !classOf(words.front()).empty()) {
            words.erase(words.begin());
        } else {
            // A class at the end may span several words, so words go from the back until the rest
            // no longer holds a class.
            while (!words.empty() && !classOf(joined(words)).empty()) {
                words.pop_back();
            }
        }
    }
    // Done after the class is cut off, because the patronymic has to be the last word by now.
    // Two-word names are left alone, so «Анна Абрамович» keeps a surname with such an ending.
    if (pupil.words.size() >= 3 && isPatronymic(pupil.words.back())) {
        pupil.words.pop_back();
    }
    return pupil;
}

}  // namespace

ClassListReading parseClassList(const std::string& text, const std::string& source,
                                const std::string& className) {
    ClassListReading reading;
    const std::vector<std::string> lines = linesOf(text);
    std::optional<Header> header;
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        std::string line = lines[number - 1];
        // Left in place, the mark would stick to the first field and «Фамилия» would not be
        // recognised as a header word.
        if (number == 1 && line.starts_with(kUtf8Bom)) {
            line.erase(0, kUtf8Bom.size());
        }
        if (wordsOf(line).empty()) {
            continue;
        }
        // The header is the first line, or the first that is no name before any name.
        if (number == 1 || (!header && reading.names.empty())) {
            if ((header = headerIn(line))) {
                continue;
            }
        }
        ListedPupil pupil = pupilOf(line, header);
        if (pupil.words.empty() || pupil.words.size() > 4) {
            reading.problems.push_back(inQuotes(source) + ", строка " + std::to_string(number) +
                                       ": " + inQuotes(shortened(line, 80)) +
                                       " — не имя ученика; строка пропущена.");
            continue;
        }
        const std::string listed = joined(pupil.words);
        // Counted even when className then fills the gap: the number tells how many lines gave no
        // usable class themselves.
        if (classOf(pupil.className).empty()) {
            ++reading.withoutClass;
            pupil.className = className;
        }
        reading.names.push_back(pupil.className.empty() ? listed
                                                        : listed + " " + classOf(pupil.className));
    }
    return reading;
}

ClassListReading readClassList(const fs::path& path, const std::string& className) {
    const std::string source = textOf(path.filename());
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // fs::status follows links, so a link to a regular file passes, while folders and devices are
    // turned away before any reading.
    if (error || !fs::is_regular_file(status)) {
        return {{}, {inQuotes(source) + " — не файл со списком; список не прочитан."}, 0};
    }
    if (fs::file_size(path, error) > kMaxListSize) {
        return {{}, {inQuotes(source) + " больше 1 МБ; список не прочитан."}, 0};
    }
    try {
        return parseClassList(decodeText(readFileBytes(path, source)), source, className);
    } catch (const QuizError& failure) {
        return {{}, {failure.what()}, 0};
    }
}

}  // namespace quiz
