/*
 * Turns answered questions into lines of a semicolon-separated log and reads such a log back.
 * Reading checks the file's type and size, splits the bytes into records, and makes each record an
 * answer or a skipped line with a reason; blank and header lines are dropped. A long log without
 * quotes is cut at line ends, parsed by several threads and joined again in file order. The code
 * also hashes picture files and lists the archived logs by the date in their names.
 */
#include "quiz/journal/answer_log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>

#include "quiz/storage/file_system.h"
#include "quiz/storage/set_names.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/csv_text.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFieldCount = 12;
constexpr std::size_t kShownLineLength = 200;
constexpr std::uintmax_t kPictureHashCap = 64ull * 1024 * 1024;

// The position in this array is the column's number. answerLogLine and readAnswer rely on the same
// positions, so a column moved here must move in both.
const char* const kHeaderFields[kFieldCount] = {"Дата",
                                                "Время",
                                                "Ученик",
                                                "Набор",
                                                "Место в тесте",
                                                "Рисунок",
                                                "Хэш рисунка",
                                                "Верный ответ",
                                                "Выбранный ответ",
                                                "Результат",
                                                "Верный ответ показан",
                                                "Секунды"};

const std::string kRightWord = "верно";
const std::string kWrongWord = "неверно";
const std::string kYes = "да";
const std::string kNo = "нет";

// Takes off the apostrophe that keeps a spreadsheet from running a text: «'=1+1» reads as «=1+1».
// Before anything else an apostrophe belongs to the text and stays, as in «'abc».
std::string plainTextOf(std::string_view text) {
    if (text.size() > 1 && text[0] == '\'' && looksLikeFormula(text.substr(1))) {
        text.remove_prefix(1);
    }
    return std::string(text);
}

// One record of the file: its fields, the line it starts on and its raw text. Fields are views
// into the file's bytes, or into owned when a field was quoted; the record is reused from line
// to line, so that a long log costs no allocation per field.
struct Record {
    std::size_t line = 0;
    std::string_view raw;
    std::vector<std::string_view> fields;
    std::vector<std::string> owned;
    bool openQuote = false;  // the file ends inside a quoted field
};

// A record with a quoted field: a quote may hold «;», doubled quotes and line ends.
void readQuotedRecord(std::string_view bytes, std::size_t& pos, std::size_t& line, Record& record) {
    // Reads the record again from its start, since pos has not moved yet. All fields are built up
    // in owned, because a doubled quote must become a single one and a view into the bytes cannot
    // do that. On return pos stands at the record's line end or at the end of the bytes.
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    while (pos < bytes.size()) {
        const char c = bytes[pos];
        if (quoted) {
            if (c == '"') {
                if (pos + 1 < bytes.size() && bytes[pos + 1] == '"') {
                    field += '"';
                    pos += 2;
                    continue;
                }
                quoted = false;
            } else {
                // A line feed inside quotes stays in the text but moves the line count on, so that
                // later records keep their number in the file.
                if (c == '\n') {
                    ++line;
                }
                field += c;
            }
            ++pos;
            continue;
        }
        if (c == '\r' || c == '\n') {
            break;
        }
        // A quote opens a quoted field only as its first character; one further on, as in ab"c, is
        // an ordinary character.
        if (c == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ';') {
            record.owned.push_back(std::move(field));
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
        ++pos;
    }
    record.openQuote = quoted;
    record.owned.push_back(std::move(field));
    // The views are taken only after the last push_back: a growing vector moves its strings, and
    // short ones carry their characters inside themselves, so earlier views would dangle.
    for (const std::string& owned : record.owned) {
        record.fields.emplace_back(owned);  // the owned strings stay where they are now
    }
}

// Reads the next record from pos into record; the common line without quotes is split in place.
void nextRecord(std::string_view bytes, std::size_t& pos, std::size_t& line, Record& record) {
    record.line = line;
    record.fields.clear();
    record.owned.clear();
    record.openQuote = false;
    const std::size_t start = pos;
    // One pass splits the line at «;» and stops at its end, or at a quote for the slow path.
    std::size_t from = pos;
    std::size_t i = pos;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == ';') {
            record.fields.push_back(bytes.substr(from, i - from));
            from = i + 1;
        } else if (c == '\r' || c == '\n' || c == '"') {
            break;
        }
    }
    if (i < bytes.size() && bytes[i] == '"') {
        record.fields.clear();
        readQuotedRecord(bytes, pos, line, record);
    } else {
        // The last field has no «;» after it and is added here. An empty line therefore gives one
        // empty field, which isBlank relies on.
        record.fields.push_back(bytes.substr(from, i - from));
        pos = i;
    }
    record.raw = bytes.substr(start, pos - start);
    // The two separate tests take CR LF as one line end, and a lone CR or a lone LF as well.
    if (pos < bytes.size() && bytes[pos] == '\r') {
        ++pos;
    }
    if (pos < bytes.size() && bytes[pos] == '\n') {
        ++pos;
    }
    ++line;
}

// Compares only the first two columns, so a header repeated in the middle of the log, or one with
// different later columns, is passed over too.
bool isHeader(const Record& record) {
    return !record.fields.empty() && record.fields[0] == kHeaderFields[0] &&
           (record.fields.size() < 2 || record.fields[1] == kHeaderFields[1]);
}

bool isBlank(const Record& record) {
    return record.fields.size() == 1 &&
           record.fields[0].find_first_not_of(" \t") == std::string::npos;
}

std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must take up the whole text: «12a», an empty text and «+3» are refused, as
    // from_chars accepts no plus sign and no leading blanks.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Takes «12,3» and «12.3» alike; the comma is replaced because from_chars knows only the point. It
// also accepts words such as «inf» and «nan», hence the finite check.
std::optional<double> secondsOf(std::string_view shown) {
    if (shown.size() > 32) {
        return std::nullopt;
    }
    std::string text(shown);
    for (char& c : text) {
        if (c == ',') {
            c = '.';
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> wordOf(std::string_view text, const std::string& yes, const std::string& no) {
    if (text == yes) {
        return true;
    }
    if (text == no) {
        return false;
    }
    return std::nullopt;
}

std::string quotedValue(const std::string& column, std::string_view value) {
    return "в столбце " + inQuotes(column) + " значение " + inQuotes(shortened(value, 40));
}

// The answer of a record, or the reason it is none.
std::string readAnswer(const Record& record, AnsweredQuestion& answer) {
    if (record.openQuote) {
        return "кавычка поля не закрыта до конца файла";
    }
    if (record.fields.size() != kFieldCount) {
        return "полей " + std::to_string(record.fields.size()) + " вместо " +
               std::to_string(kFieldCount);
    }
    const auto& f = record.fields;
    // The encoding is checked before any value is used, because the reasons below quote the
    // values.
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (!isValidUtf8(f[i])) {
            return "в столбце " + inQuotes(kHeaderFields[i]) + " не текст UTF-8";
        }
    }
    answer.date = plainTextOf(f[0]);
    answer.time = plainTextOf(f[1]);
    answer.pupil = plainTextOf(f[2]);
    answer.title = plainTextOf(f[3]);
    answer.picture = plainTextOf(f[5]);
    answer.pictureHash = std::string(f[6]);
    if (answer.pupil.empty()) {
        return "нет имени ученика";
    }
    if (answer.picture.empty()) {
        return "нет имени рисунка";
    }
    const auto place = wholeNumber(f[4], 1, 32767);
    if (!place) {
        return quotedValue(kHeaderFields[4], f[4]) + " — не номер вопроса";
    }
    const auto right = wholeNumber(f[7], 1, 4);
    if (!right) {
        return quotedValue(kHeaderFields[7], f[7]) + " — не ответ от 1 до 4";
    }
    const auto chosen = wholeNumber(f[8], 1, 4);
    if (!chosen) {
        return quotedValue(kHeaderFields[8], f[8]) + " — не ответ от 1 до 4";
    }
    const auto isRight = wordOf(f[9], kRightWord, kWrongWord);
    if (!isRight) {
        return quotedValue(kHeaderFields[9], f[9]) + " — не «верно» и не «неверно»";
    }
    // The result column repeats what the two answers already say. A line with right answer 2,
    // chosen answer 3 and «верно» contradicts itself, and it is refused rather than one column
    // being believed over the other.
    if (*isRight != (*right == *chosen)) {
        return "результат " + inQuotes(std::string(f[9])) + " не сходится с ответами " +
               std::string(f[7]) + " и " + std::string(f[8]);
    }
    const auto revealed = wordOf(f[10], kYes, kNo);
    if (!revealed) {
        return quotedValue(kHeaderFields[10], f[10]) + " — не «да» и не «нет»";
    }
    const auto seconds = secondsOf(f[11]);
    if (!seconds) {
        return quotedValue(kHeaderFields[11], f[11]) + " — не число секунд";
    }
    // The numbers are stored only once every check has passed, but the texts were set earlier.
    // After a refusal the answer is therefore half filled, and parseLines drops it.
    answer.place = *place;
    answer.right = *right;
    answer.chosen = *chosen;
    answer.revealed = *revealed;
    answer.seconds = *seconds;
    return {};
}

std::string shownLine(std::string_view raw) {
    // A skipped line is promised as valid UTF-8; other bytes are taken as Windows-1251 so that the
    // line can still be shown.
    const std::string text = isValidUtf8(raw) ? std::string(raw) : decodeWindows1251(raw);
    return shortened(text, kShownLineLength);
}

[[noreturn]] void failRead(const fs::path& path, const std::string& reason) {
    throw QuizError(ErrorKind::FileUnreadable,
                    "Журнал ответов " + inQuotes(textOf(path)) + " не прочитан: " + reason + ".");
}

// Logs past this size are read in parts side by side.
constexpr std::size_t kPartBytes = std::size_t{8} * 1024 * 1024;

// The records of bytes from `from` (a line's start) to `to` (a line's end or the end), lines
// counted from 1 at `from`.
AnswerLog parseLines(std::string_view bytes, std::size_t from, std::size_t to) {
    // Only the end is cut off, so from and pos remain offsets into the caller's bytes.
    bytes = bytes.substr(0, to);
    AnswerLog log;
    log.answers.reserve((to - from) / 100);  // a line takes about 130 bytes
    Record record;
    std::size_t pos = from;
    std::size_t line = 1;
    while (pos < bytes.size()) {
        nextRecord(bytes, pos, line, record);
        if (isBlank(record) || isHeader(record)) {
            continue;
        }
        AnsweredQuestion answer;
        std::string reason = readAnswer(record, answer);
        if (reason.empty()) {
            log.answers.push_back(std::move(answer));
        } else {
            log.skipped.push_back({record.line, shownLine(record.raw), std::move(reason)});
        }
    }
    return log;
}

// The line ends in text as the records count them: CR LF, LF or a lone CR.
std::size_t lineBreaks(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR before an LF is left for the LF to count, so «a CR LF b CR c LF» gives 3. The count
        // must agree with that of nextRecord, or skipped lines in later parts get wrong numbers.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++count;
        }
    }
    return count;
}

}  // namespace

std::string answerLogHeader() {
    std::string line;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (i > 0) {
            line += ';';
        }
        line += kHeaderFields[i];
    }
    return line + "\r\n";
}

std::string answerLogLine(const AnsweredQuestion& answer) {
    const std::string fields[kFieldCount] = {
        csvTextField(answer.date),     csvTextField(answer.time),
        csvTextField(answer.pupil),    csvTextField(answer.title),
        std::to_string(answer.place),  csvTextField(answer.picture),
        csvField(answer.pictureHash),  std::to_string(answer.right),
        std::to_string(answer.chosen), answer.isRight() ? kRightWord : kWrongWord,
        answer.revealed ? kYes : kNo,  csvDecimal(answer.seconds, 1)};
    std::string line;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (i > 0) {
            line += ';';
        }
        line += fields[i];
    }
    return line + "\r\n";
}

AnswerLog parseAnswerLog(std::string_view bytes) {
    // Left in place, the mark would stick to the first field and the header would not be
    // recognised.
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
    }
    // A long log without quotes (the common case: no name or title held «;» or a quote) has
    // a record on every line, so its parts can be read side by side.
    const unsigned cores = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    // hardware_concurrency may return 0, which std::max turns into one core. Any quote rules out
    // the split: a line feed could then lie inside a field, and a cut there would tear the record
    // apart.
    if (cores == 1 || bytes.size() < kPartBytes || bytes.find('"') != std::string_view::npos) {
        return parseLines(bytes, 0, bytes.size());
    }
    std::vector<std::size_t> starts = {0};
    // Each cut moves on to just past the next LF, so a CR LF stays together. With 40 MiB and four
    // cores the searches begin at 10, 20 and 30 MiB, or at the previous cut when a very long line
    // has carried it further.
    for (unsigned part = 1; part < cores; ++part) {
        const std::size_t cut =
            bytes.find('\n', std::max(starts.back(), part * bytes.size() / cores));
        if (cut == std::string_view::npos) {
            break;
        }
        starts.push_back(cut + 1);
    }
    starts.push_back(bytes.size());
    // Both vectors have their full size before the threads start, and each thread writes only the
    // elements of its own part, so no lock is needed.
    std::vector<AnswerLog> parts(starts.size() - 1);
    std::vector<std::size_t> breaks(parts.size());
    {
        std::vector<std::thread> readers;
        for (std::size_t part = 0; part < parts.size(); ++part) {
            readers.emplace_back([&, part] {
                parts[part] = parseLines(bytes, starts[part], starts[part + 1]);
                breaks[part] =
                    lineBreaks(bytes.substr(starts[part], starts[part + 1] - starts[part]));
            });
        }
        for (std::thread& reader : readers) {
            reader.join();
        }
    }
    AnswerLog log = std::move(parts[0]);
    std::size_t linesBefore = breaks[0];
    for (std::size_t part = 1; part < parts.size(); ++part) {
        log.answers.insert(log.answers.end(), std::make_move_iterator(parts[part].answers.begin()),
                           std::make_move_iterator(parts[part].answers.end()));
        for (SkippedLogLine& skipped : parts[part].skipped) {
            skipped.line += linesBefore;
            log.skipped.push_back(std::move(skipped));
        }
        linesBefore += breaks[part];
    }
    return log;
}

AnswerLog readAnswerLogFile(const fs::path& path) {
    std::error_code error;
    // symlink_status does not follow a link, so a link shows up as one and is refused below.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || status.type() == fs::file_type::not_found) {
        return {};
    }
    if (status.type() == fs::file_type::symlink) {
        failRead(path, "это ссылка, а не обычный файл");
    }
    if (status.type() != fs::file_type::regular) {
        failRead(path, "это не обычный файл");
    }
    const std::uintmax_t size = fs::file_size(path, error);
    // A failed size query does not end the reading, which reports its own error. The cap is tested
    // again on the bytes read, as the file can grow in between.
    if (!error && size > kAnswerLogReadCap) {
        failRead(path, "файл больше " + std::to_string(kAnswerLogReadCap / 1024 / 1024) + " МиБ");
    }
    std::string bytes;
    if (!error) {
        bytes.reserve(static_cast<std::size_t>(size) + 1);  // read in one piece, never copied
    }
    const int readError = readRegularFile(path, bytes, kAnswerLogReadCap);
    if (readError != 0) {
        failRead(path, reasonOf(readError));
    }
    if (bytes.size() > kAnswerLogReadCap) {
        failRead(path, "файл больше " + std::to_string(kAnswerLogReadCap / 1024 / 1024) + " МиБ");
    }
    return parseAnswerLog(bytes);
}

std::string contentHash(std::string_view bytes) {
    // The starting value and the multiplier are those of 64-bit FNV-1a, and the product is meant
    // to wrap at 64 bits. Empty bytes give «cbf29ce484222325».
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // char may be signed; without the cast a byte above 127 would be sign-extended and change
        // the upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
        hash >>= 4;
    }
    return text;
}

std::string pictureContentHash(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (error || status.type() != fs::file_type::regular) {
        return {};
    }
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > kPictureHashCap) {
        return {};
    }
    std::string bytes;
    if (readRegularFile(file, bytes, kPictureHashCap) != 0 || bytes.size() > kPictureHashCap) {
        return {};
    }
    return contentHash(bytes);
}

namespace {

const std::string kArchivePrefix = "Ответы до ";

// «Ответы до 20.12.2026 09-30-00 (2).csv» sorts by 2026-12-20 09-30-00, then by name.
std::string archiveOrder(const std::string& name) {
    // The stamp «20.12.2026 09-05-07» takes 19 bytes and is turned into «20261220 09-05-07», so
    // that text order is time order. A name too short for a stamp gets a key starting with «|»,
    // which sorts after the digits and puts it last.
    if (name.size() >= kArchivePrefix.size() + 19) {
        const std::string stamp = name.substr(kArchivePrefix.size(), 19);
        return stamp.substr(6, 4) + stamp.substr(3, 2) + stamp.substr(0, 2) + stamp.substr(10) +
               "|" + name;
    }
    return "|" + name;
}

}  // namespace

std::vector<fs::path> archivedAnswerLogs(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    const fs::path archive = pathIn(folder, kJournalArchiveFolderName);
    if (staysInside(archive, folder) != 0) {
        return files;
    }
    // A missing or unreadable archive folder sets error, so the loop does not run and the list
    // stays empty. An error on the way ends the loop and keeps the files found so far.
    fs::directory_iterator entry(archive, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = textOf(entry->path().filename());
        // Nothing outside the set folder is read, whatever a link in it says.
        if (name.starts_with(kArchivePrefix) && name.ends_with(".csv") &&
            staysInside(entry->path(), folder) == 0) {
            files.push_back(entry->path());
        }
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return archiveOrder(textOf(a.filename())) < archiveOrder(textOf(b.filename()));
    });
    return files;
}

}  // namespace quiz
