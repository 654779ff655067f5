#include "quiz/class_results/class_journal.h"

#include "journal_sources.h"
#include "record_line_index.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "quiz/journal/journal.h"
#include "quiz/questions/question.h"
#include "quiz/storage/file_limits.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/field_reader.h"
#include "quiz/text/file_path.h"
#include "quiz/text/record_moment.h"
#include "quiz/text/text_codec.h"
#include "quiz/text/utf16_text.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// A record read and not yet dated: its dates are read together, once every file is in.
struct Unsettled {
    // Of journal.records from firstRecord on: each record's line, in the text it was read from.
    std::vector<std::string_view> lineTexts;
    // The texts of the files the lines are in, kept while the lines are.
    std::vector<std::unique_ptr<std::string>> texts;
    std::size_t firstRecord = 0;
    // Where each record line was first read: a line read again from another file is a repeat.
    RecordLineIndex firstRead;
    bool findRepeats = false;
    bool remember = true;  // false for the last file, which no later one repeats
    // How far the reading has come, through the bytes of the files.
    const ReadingProgress* progress = nullptr;
    std::uintmax_t doneBefore = 0;  // the files read before this one
    std::uintmax_t fileBytes = 0;   // this one
    std::uintmax_t total = 0;
};

// So many lines between two reports of the reading's progress.
constexpr int kLinesPerReport = 1 << 14;

void readText(const std::string& text, const std::string& source, ClassJournal& journal,
              Unsettled& unsettled);

// Why bytes are no text at all: a zero byte, or control characters beyond the few a text has.
std::optional<std::string> binaryContent(std::string_view bytes) {
    std::size_t controls = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            return "в нём нулевые байты: это не текст, а двоичные данные";
        }
        controls += byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' &&
                            byte != '\v' && byte != 0x1A
                        ? 1
                        : 0;
    }
    if (controls > 8 && controls * 100 > bytes.size()) {
        return "в нём управляющие символы: это не текст, а двоичные данные";
    }
    return std::nullopt;
}

// The text of a journal file in UTF-8, or why it is none.
std::optional<std::string> journalText(const JournalSource& source, ClassJournal& journal) {
    std::string bytes;
    try {
        bytes = readFileBytes(source.path, source.name);
    } catch (const QuizError& error) {
        journal.failures.push_back({source.name, error.what()});
        return std::nullopt;
    }
    if (utf16Order(bytes)) {
        return decodeUtf16(bytes);
    }
    if (const auto binary = binaryContent(bytes)) {
        journal.failures.push_back(
            {source.name, inQuotes(source.name) + " не прочитан: " + *binary + "."});
        return std::nullopt;
    }
    return decodeText(bytes);
}

// So many lines and not one record: a file that is no journal, named instead of listed.
constexpr std::size_t kLinesOfNoJournal = 20;

// A text file of the archive folder whose name is no archive's: a copy counts none of its
// records again, any other file is only named.
void readStray(const JournalSource& source, ClassJournal& journal, Unsettled& unsettled) {
    const std::optional<std::string> text = journalText(source, journal);
    if (!text) {
        return;
    }
    ClassJournal alone;
    Unsettled aloneUnsettled;
    readText(*text, source.name, alone, aloneUnsettled);
    const bool copy =
        !alone.records.empty() &&
        std::all_of(aloneUnsettled.lineTexts.begin(), aloneUnsettled.lineTexts.end(),
                    [&](std::string_view line) { return unsettled.firstRead.contains(line); });
    if (!copy) {
        journal.failures.push_back(
            {source.name, inQuotes(source.name) +
                              " не прочитан: это не архив журнала — так называются только "
                              "файлы «Результаты до ДД.ММ.ГГГГ ЧЧ-ММ-СС.txt», которые пишет "
                              "«Очистить»."});
        return;
    }
    for (std::size_t i = 0; i < alone.records.size(); ++i) {
        const RecordLineIndex::Place& first =
            *unsettled.firstRead.find(aloneUnsettled.lineTexts[i]);
        journal.others.push_back(
            {source.name, alone.records[i].line, std::string(aloneUnsettled.lineTexts[i]), false,
             "повтор: та же запись уже прочитана в " + inQuotes(journal.sources[first.file]) +
                 ", строка " + std::to_string(first.line)});
    }
    journal.failures.push_back(
        {source.name, inQuotes(source.name) + " — копия: все " +
                          std::to_string(alone.records.size()) +
                          " записей в нём уже прочитаны из других файлов и второй раз не "
                          "считаются."});
}

// The lines of text without their ends, split as the field reader counts them.
std::vector<std::string_view> rawLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == '\r' || text[pos] == '\n') {
            lines.push_back(text.substr(start, pos - start));
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
                ++pos;
            }
            start = pos + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Why pieces read from a record line cannot be those of a graded test; empty when they can.
std::string implausibility(const RecordPieces& pieces) {
    if (pieces.given < 1 || pieces.given > kMaxQuestions) {
        return "вопросов " + std::to_string(pieces.given) + ": бывает от 1 до " +
               std::to_string(kMaxQuestions);
    }
    if (pieces.right < 0 || pieces.right > pieces.given) {
        return "верных ответов " + std::to_string(pieces.right) + " из " +
               std::to_string(pieces.given) + " вопросов";
    }
    if (pieces.grade && (*pieces.grade < 2 || *pieces.grade > 5)) {
        return "оценка " + std::to_string(*pieces.grade) + ": бывает от 2 до 5";
    }
    return {};
}

void addRecord(RecordPieces pieces, const std::string& source, int line, std::string_view text,
               ClassJournal& journal, Unsettled& unsettled) {
    if (unsettled.findRepeats) {
        const std::size_t file = journal.sources.size() - 1;
        if (const RecordLineIndex::Place* first = unsettled.firstRead.find(text);
            first != nullptr && first->file != file) {
            journal.others.push_back({source, line, std::string(text), false,
                                      "повтор: та же запись уже прочитана в " +
                                          inQuotes(journal.sources[first->file]) + ", строка " +
                                          std::to_string(first->line)});
            return;
        }
        unsettled.lineTexts.emplace_back(text);
        if (unsettled.remember) {
            unsettled.firstRead.emplace(unsettled.lineTexts.back(), file, line);
        }
    } else {
        unsettled.lineTexts.emplace_back(text);
    }
    TestRecord record;
    record.pieces = std::move(pieces);
    record.source = source;
    record.line = line;
    journal.records.push_back(std::move(record));
}

constexpr std::string_view kNotARecord =
    "не запись о тесте: нет вида «имя : вопросов - N(верно -N) - оценка N  (дата  время)»";

// A line the field reader did not give as one record: an entry whose name holds a double quote
// written undoubled, as the trainer once wrote them, is still one quoted record line.
void readRawLine(const std::vector<std::string_view>& lines, int line, const std::string& source,
                 ClassJournal& journal, Unsettled& unsettled) {
    if (line < 1 || static_cast<std::size_t>(line) > lines.size()) {
        return;
    }
    std::string_view text = lines[static_cast<std::size_t>(line) - 1];
    if (text.size() > kMaxJournalLineBytes) {
        // No record is this long: the line is kept apart, as its start.
        std::size_t cut = kMaxJournalLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        journal.others.push_back({source, line, std::string(text.substr(0, cut)), false,
                                  "строка длиннее " + std::to_string(kMaxJournalLineBytes) +
                                      " байт: записи о тесте такими не бывают",
                                  text.size()});
        return;
    }
    const std::string_view inner = withoutBlanks(text);
    std::string reason(kNotARecord);
    if (inner.size() >= 2 && inner.front() == '"' && inner.back() == '"') {
        if (auto pieces = parseRecordLine(inner.substr(1, inner.size() - 2))) {
            reason = implausibility(*pieces);
            if (reason.empty()) {
                addRecord(std::move(*pieces), source, line, text, journal, unsettled);
                return;
            }
        }
    } else if (const std::size_t close = inner.rfind('"');
               inner.starts_with('"') && close != std::string_view::npos && close > 0) {
        // A whole record in quotes with something after its closing quote.
        if (parseRecordLine(inner.substr(1, close - 1))) {
            reason = "после записи стоит лишний текст " +
                     inQuotes(std::string(withoutBlanks(inner.substr(close + 1))));
        }
    }
    if (inner.empty()) {
        reason = "пустая строка";
    } else if (inner == "\"\"") {
        reason = "пустая запись: так журнал начинается после очистки";
    }
    journal.others.push_back({source, line, std::string(text), inner == "\"\"", reason});
}

void readText(const std::string& text, const std::string& source, ClassJournal& journal,
              Unsettled& unsettled) {
    const std::vector<std::string_view> lines = rawLines(text);
    if (unsettled.findRepeats && unsettled.remember) {
        unsettled.firstRead.reserve(unsettled.firstRead.size() + lines.size());
    }
    if (const std::size_t wanted = journal.records.size() + lines.size();
        wanted > journal.records.capacity()) {
        journal.records.reserve(std::max(wanted, 2 * journal.records.capacity()));
    }
    FieldReader reader(text, source);
    int reported = 0;
    while (!reader.atEnd()) {
        // The fields of one line, or of several when a quote runs over a line end.
        const int firstLine = reader.line();
        if (unsettled.progress != nullptr && firstLine - reported >= kLinesPerReport) {
            reported = firstLine;
            (*unsettled.progress)(unsettled.doneBefore +
                                      unsettled.fileBytes * static_cast<std::uintmax_t>(firstLine) /
                                          std::max<std::size_t>(1, lines.size()),
                                  unsettled.total);
        }
        std::vector<Field> fields;
        do {
            fields.push_back(reader.readField());
        } while (!reader.atEnd() && reader.line() == firstLine);
        const int endLine = std::max(reader.line(), firstLine + 1);
        if (fields.size() == 1 && endLine == firstLine + 1 &&
            fields[0].text.size() <= kMaxJournalLineBytes &&
            static_cast<std::size_t>(firstLine) <= lines.size()) {
            const std::string_view line = lines[static_cast<std::size_t>(firstLine) - 1];
            // A quoted field ends the line: nothing may stand after its closing quote.
            const bool whole = !fields[0].quoted || withoutBlanks(line).ends_with('"');
            auto pieces = parseRecordLine(fields[0].text);
            if (whole && pieces && isPlausibleRecord(*pieces)) {
                addRecord(std::move(*pieces), source, firstLine, line, journal, unsettled);
                continue;
            }
        }
        for (int line = firstLine; line < endLine; ++line) {
            readRawLine(lines, line, source, journal, unsettled);
        }
    }
}

// «дата «31.02.2026» невозможна», «время «вчера» не читается»
std::string momentFault(bool date, const std::string& text, bool impossible) {
    return (date ? "дата " : "время ") + inQuotes(text) +
           (impossible ? (date ? " невозможна" : " невозможно") : " не читается");
}

// Dates every record read since unsettled.firstRecord, learning the order of their dates from
// every record of the journal; a record whose date or time cannot be read or cannot be moves
// to the other lines, with the reason.
void settle(ClassJournal& journal, Unsettled& unsettled) {
    std::map<std::string, int> fileOf;
    for (const std::string& source : journal.sources) {
        fileOf.emplace(source, static_cast<int>(fileOf.size()));
    }
    std::vector<TimeReading> times;
    std::vector<DateQuery> queries;
    times.reserve(journal.records.size());
    queries.reserve(journal.records.size());
    const std::string* lastSource = nullptr;  // records come file by file
    int lastFile = -1;
    for (const TestRecord& record : journal.records) {
        times.push_back(readTimeText(record.pieces.time));
        if (lastSource == nullptr || *lastSource != record.source) {
            const auto file = fileOf.find(record.source);
            lastSource = &record.source;
            lastFile = file == fileOf.end() ? -1 : file->second;
        }
        queries.push_back({record.pieces.date, times.back().twelveHour, lastFile});
    }
    const std::vector<DateReading> dates = readDateTexts(queries);
    // Kept records close up in place: a million of them are not moved when none goes.
    std::size_t kept = unsettled.firstRecord;
    for (std::size_t i = unsettled.firstRecord; i < journal.records.size(); ++i) {
        TestRecord& record = journal.records[i];
        std::string fault;
        if (dates[i].kind != DateReading::Kind::Read) {
            fault = momentFault(true, record.pieces.date,
                                dates[i].kind == DateReading::Kind::Impossible);
        } else if (times[i].kind != TimeReading::Kind::Read) {
            fault = momentFault(false, record.pieces.time,
                                times[i].kind == TimeReading::Kind::Impossible);
        }
        if (fault.empty()) {
            record.date = dates[i].date;
            record.seconds = times[i].seconds;
            if (kept != i) {
                journal.records[kept] = std::move(record);
            }
            ++kept;
        } else {
            journal.others.push_back({record.source, record.line,
                                      std::string(unsettled.lineTexts[i - unsettled.firstRecord]),
                                      false, fault});
        }
    }
    journal.records.erase(journal.records.begin() + static_cast<std::ptrdiff_t>(kept),
                          journal.records.end());
}

// The other lines in the order of their files and lines, from first on.
void orderOthers(ClassJournal& journal, std::size_t first) {
    std::map<std::string, std::size_t> fileOf;
    for (const std::string& source : journal.sources) {
        fileOf.emplace(source, fileOf.size());
    }
    const auto place = [&](const OtherLine& other) {
        const auto file = fileOf.find(other.source);
        return std::pair(file == fileOf.end() ? fileOf.size() : file->second, other.line);
    };
    std::stable_sort(journal.others.begin() + static_cast<std::ptrdiff_t>(first),
                     journal.others.end(),
                     [&](const OtherLine& a, const OtherLine& b) { return place(a) < place(b); });
}

// One journal file read on its own, beside the others: its records, its other lines and the
// record lines' texts, before any is compared with the lines of the files before it.
struct FilePart {
    bool readable = false;
    ClassJournal journal;
    Unsettled unsettled;
    std::exception_ptr failure;  // thrown while reading, thrown again in the file's turn
};

void readPart(const JournalSource& source, FilePart& part) {
    try {
        std::optional<std::string> text = journalText(source, part.journal);
        if (!text) {
            return;
        }
        part.readable = true;
        part.journal.sources.push_back(source.name);
        // The records' lines stay views into the text: it is kept with them.
        part.unsettled.texts.push_back(std::make_unique<std::string>(std::move(*text)));
        readText(*part.unsettled.texts.back(), source.name, part.journal, part.unsettled);
    } catch (...) {
        part.failure = std::current_exception();
    }
}

// A file read on its own taken into the journal in its turn: a record line read before from
// another file is a repeat; a file of many lines and no record is no journal.
void mergePart(const JournalSource& source, FilePart& part, ClassJournal& journal,
               Unsettled& unsettled) {
    if (part.failure) {
        std::rethrow_exception(part.failure);
    }
    for (SourceFailure& failure : part.journal.failures) {
        journal.failures.push_back(std::move(failure));
    }
    if (!part.readable) {
        return;
    }
    for (std::unique_ptr<std::string>& text : part.unsettled.texts) {
        unsettled.texts.push_back(std::move(text));  // where the lines taken in stand
    }
    journal.sources.push_back(source.name);
    const std::size_t file = journal.sources.size() - 1;
    const std::size_t firstRecord = journal.records.size();
    const std::size_t firstOther = journal.others.size();
    for (OtherLine& other : part.journal.others) {
        journal.others.push_back(std::move(other));
    }
    if (unsettled.remember) {
        unsettled.firstRead.reserve(unsettled.firstRead.size() + part.journal.records.size());
    }
    journal.records.reserve(journal.records.size() + part.journal.records.size());
    for (std::size_t i = 0; i < part.journal.records.size(); ++i) {
        TestRecord& record = part.journal.records[i];
        const std::string_view text = part.unsettled.lineTexts[i];
        if (const RecordLineIndex::Place* first = unsettled.firstRead.find(text);
            first != nullptr && first->file != file) {
            journal.others.push_back({source.name, record.line, std::string(text), false,
                                      "повтор: та же запись уже прочитана в " +
                                          inQuotes(journal.sources[first->file]) + ", строка " +
                                          std::to_string(first->line)});
            continue;
        }
        unsettled.lineTexts.push_back(text);
        if (unsettled.remember) {
            unsettled.firstRead.emplace(unsettled.lineTexts.back(), file, record.line);
        }
        journal.records.push_back(std::move(record));
    }
    const std::size_t lines = journal.others.size() - firstOther;
    if (journal.records.size() == firstRecord && lines > kLinesOfNoJournal) {
        journal.others.resize(firstOther);
        journal.failures.push_back(
            {source.name, inQuotes(source.name) + " не прочитан: это не журнал — в нём " +
                              std::to_string(lines) + " строк и ни одной записи о тесте."});
    }
}

// The reports of files read side by side summed up, never going back.
class SharedProgress {
  public:
    SharedProgress(const ReadingProgress& progress, std::size_t files, std::uintmax_t total)
        : progress_(progress), done_(files), total_(total) {}
    void report(std::size_t file, std::uintmax_t done) {
        if (!progress_) {
            return;
        }
        const std::lock_guard<std::mutex> one(mutex_);
        done_[file] = done;
        std::uintmax_t sum = 0;
        for (const std::uintmax_t part : done_) {
            sum += part;
        }
        if (sum >= reported_) {
            reported_ = sum;
            progress_(sum, total_);
        }
    }

  private:
    const ReadingProgress& progress_;
    std::mutex mutex_;
    std::vector<std::uintmax_t> done_;
    std::uintmax_t total_;
    std::uintmax_t reported_ = 0;
};

// The files read side by side on up to four threads, each into a part of its own; the progress
// reports the bytes of all of them, of total.
std::vector<FilePart> readSideBySide(const std::vector<const JournalSource*>& inOrder,
                                     const std::vector<std::uintmax_t>& partSize,
                                     const ReadingProgress& progress, std::uintmax_t total) {
    std::vector<FilePart> parts(inOrder.size());
    SharedProgress shared(progress, inOrder.size(), total);
    std::vector<ReadingProgress> partProgress;
    partProgress.reserve(inOrder.size());  // each part keeps the address of its own
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        partProgress.emplace_back(
            [&shared, i](std::uintmax_t done, std::uintmax_t) { shared.report(i, done); });
        if (progress) {
            parts[i].unsettled.progress = &partProgress.back();
            parts[i].unsettled.fileBytes = partSize[i];
            parts[i].unsettled.total = total;
        }
    }
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t i = next++; i < inOrder.size(); i = next++) {
            readPart(*inOrder[i], parts[i]);
            shared.report(i, partSize[i]);
        }
    };
    const std::size_t readers = std::min<std::size_t>(
        inOrder.size(), std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::vector<std::thread> others;
    for (std::size_t reader = 1; reader < readers; ++reader) {
        others.emplace_back(work);
    }
    work();
    for (std::thread& other : others) {
        other.join();
    }
    return parts;
}

}  // namespace

bool isPlausibleRecord(const RecordPieces& pieces) {
    return pieces.given >= 1 && pieces.given <= kMaxQuestions && pieces.right >= 0 &&
           pieces.right <= pieces.given &&
           (!pieces.grade || (*pieces.grade >= 2 && *pieces.grade <= 5));
}

void readJournalText(const std::string& text, const std::string& source, ClassJournal& journal) {
    const std::size_t firstOther = journal.others.size();
    Unsettled unsettled;
    unsettled.firstRecord = journal.records.size();
    readText(text, source, journal, unsettled);
    settle(journal, unsettled);
    orderOthers(journal, firstOther);
}

ClassJournal readClassJournal(const fs::path& folder, const ReadingProgress& progress) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw QuizError(ErrorKind::FileNotFound,
                        "Не найдена папка набора " + inQuotes(textOf(folder)) + ".");
    }
    ClassJournal journal;
    const JournalSources files = journalSources(folder, journal.failures);
    Unsettled unsettled;
    unsettled.findRepeats = true;
    std::map<const JournalSource*, std::uintmax_t> sizes;
    if (progress) {
        unsettled.progress = &progress;
        for (const auto* group : {&files.archives, &files.journal, &files.strays}) {
            for (const JournalSource& source : *group) {
                std::error_code unknown;
                const std::uintmax_t size = fs::file_size(source.path, unknown);
                sizes[&source] = unknown ? 0 : size;
                unsettled.total += sizes[&source];
            }
        }
    }
    // Each file read moves the progress on by its size.
    const auto read = [&](const JournalSource& source, auto how) {
        unsettled.fileBytes = progress ? sizes[&source] : 0;
        how(source, journal, unsettled);
        unsettled.doneBefore += unsettled.fileBytes;
        if (progress) {
            progress(unsettled.doneBefore, unsettled.total);
        }
    };
    // The archives and the journal are read side by side, then taken in one by one in their
    // order, where a line read again is found.
    std::vector<const JournalSource*> inOrder;
    for (const auto* group : {&files.archives, &files.journal}) {
        for (const JournalSource& source : *group) {
            inOrder.push_back(&source);
        }
    }
    std::vector<std::uintmax_t> partSize(inOrder.size(), 0);
    for (std::size_t i = 0; progress && i < inOrder.size(); ++i) {
        partSize[i] = sizes[inOrder[i]];
    }
    std::vector<FilePart> parts = readSideBySide(inOrder, partSize, progress, unsettled.total);
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        unsettled.remember = i + 1 < inOrder.size() || !files.strays.empty();
        unsettled.doneBefore += partSize[i];
        mergePart(*inOrder[i], parts[i], journal, unsettled);
        parts[i] = FilePart();  // its texts are in the journal now
    }
    for (const JournalSource& source : files.strays) {
        read(source, readStray);
    }
    if (progress && unsettled.total == 0) {
        progress(0, 0);  // nothing to read: done at once
    }
    settle(journal, unsettled);
    orderOthers(journal, 0);
    return journal;
}

}  // namespace quiz
