/*
 * Gathers the results of one class folder into a ClassJournal: the sorted archive files first,
 * then the current journal. Each file is decoded and passed to readJournalText, which tries the
 * field reader and, where that gives no record, tries again line by line. Lines that still give no
 * record are kept in others. A file that cannot be read goes to failures and reading goes on,
 * while a folder that is not there is thrown as QuizError.
 */
#include "quiz/class_journal.h"

#include "file_system.h"
#include "quiz/system_error_text.h"

#include <algorithm>
#include <system_error>

#include "quiz/error.h"
#include "quiz/field_reader.h"
#include "quiz/file_limits.h"
#include "quiz/file_path.h"
#include "quiz/journal.h"
#include "quiz/question_file.h"
#include "quiz/text_codec.h"
#include "quiz/text_file.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// «Результаты до 20.12.2026 09-30-00 (2).txt» sorts by 2026-12-20 09-30-00, then by name.
std::string archiveOrder(const std::string& name) {
    const std::string prefix = "Результаты до ";
    if (name.starts_with(prefix) && name.size() >= prefix.size() + 19) {
        const std::string stamp = name.substr(prefix.size(), 19);  // ДД.ММ.ГГГГ ЧЧ-ММ-СС
        // Year, month and day are put first so that comparing strings compares times: 20.12.2026
        // 09-30-00 becomes "20261220 09-30-00", and the name after the bar settles equal stamps.
        return stamp.substr(6, 4) + stamp.substr(3, 2) + stamp.substr(0, 2) + stamp.substr(10) +
               "|" + name;
    }
    return "|" + name;  // a file renamed by hand comes first, by its name
}

// «.txt» in any case, as a Windows editor may save it.
bool isTextFileName(const fs::path& path) {
    std::string extension = textOf(path.extension());
    for (char& c : extension) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return extension == ".txt";
}

std::vector<fs::path> archiveFiles(const fs::path& folder, ClassJournal& journal) {
    const fs::path archive = pathIn(folder, kJournalArchiveFolderName);
    std::error_code error;
    // A missing archive folder adds no failure; a check that ends in an error counts the same.
    if (!fs::exists(archive, error)) {
        return {};
    }
    if (const int outside = staysInside(archive, folder); outside != 0) {
        journal.failures.push_back(
            {kJournalArchiveFolderName,
             "Не удаётся прочитать папку архива " + inQuotes(kJournalArchiveFolderName) + ": " +
                 systemErrorText(outside, FileAccess::Read) + "; архивы не прочитаны."});
        return {};
    }
    std::vector<fs::path> files;
    fs::directory_iterator entry(archive, error);
    // Stepping with an error code: a folder that cannot be listed is reported, never thrown.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        if (isTextFileName(entry->path())) {
            files.push_back(entry->path());
        }
    }
    if (error) {
        const std::string reason = error == std::errc::not_a_directory ? "это файл, а не папка"
                                   : error == std::errc::permission_denied ? "нет права на чтение"
                                                                           : "ошибка чтения папки";
        journal.failures.push_back(
            {kJournalArchiveFolderName, "Не удаётся прочитать папку архива " +
                                            inQuotes(kJournalArchiveFolderName) + ": " + reason +
                                            "; архивы не прочитаны."});
    }
    // A directory is listed in no particular order, so the files are sorted here.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return archiveOrder(textOf(a.filename())) < archiveOrder(textOf(b.filename()));
    });
    return files;
}

void readSource(const fs::path& path, const std::string& source, ClassJournal& journal) {
    std::string text;
    try {
        // Only reading and decoding stand in the try, and source is noted after them, so a file
        // lands here either in failures or in sources, not in both.
        text = decodeText(readFileBytes(path, source));
    } catch (const QuizError& error) {
        journal.failures.push_back({source, error.what()});
        return;
    }
    journal.sources.push_back(source);
    readJournalText(text, source, journal);
}

// The lines of text without their ends, split as the field reader counts them.
std::vector<std::string_view> rawLines(std::string_view text) {
    // The views point into text, which must outlive them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == '\r' || text[pos] == '\n') {
            lines.push_back(text.substr(start, pos - start));
            // CR LF is one line end: without this step it would add an empty line and shift each
            // later line number.
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
                ++pos;
            }
            start = pos + 1;
        }
    }
    // A text that ends with a line end gets no empty last line, so two lines count as two with or
    // without a final line end.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::optional<RecordPieces> plausibleRecord(std::string_view text) {
    std::optional<RecordPieces> pieces = parseRecordLine(text);
    if (pieces && !isPlausibleRecord(*pieces)) {
        return std::nullopt;
    }
    return pieces;
}

void addRecord(RecordPieces pieces, const std::string& source, int line, ClassJournal& journal) {
    TestRecord record;
    // Date and time are parsed before pieces is moved from. A text that does not parse leaves its
    // field empty, and the record is still kept.
    record.date = parseDateText(pieces.date);
    record.seconds = parseTimeText(pieces.time);
    record.pieces = std::move(pieces);
    record.source = source;
    record.line = line;
    journal.records.push_back(std::move(record));
}

// A line the field reader did not give as one record: an entry whose name holds a double quote
// written undoubled, as the trainer once wrote them, is still one quoted record line.
void readRawLine(const std::vector<std::string_view>& lines, int line, const std::string& source,
                 ClassJournal& journal) {
    if (line < 1 || static_cast<std::size_t>(line) > lines.size()) {
        return;
    }
    std::string_view text = lines[static_cast<std::size_t>(line) - 1];
    if (text.size() > kMaxJournalLineBytes) {
        // No record is this long: the line is kept apart, as its start.
        std::size_t cut = kMaxJournalLineBytes;
        // A byte of the form 10xxxxxx continues a UTF-8 character, so cut steps back until the
        // part left out starts with a whole one. A two-byte letter across the limit moves it back
        // by one.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        journal.others.push_back(
            {source, line, std::string(text.substr(0, cut)), false, text.size()});
        return;
    }
    std::string_view inner = text;
    while (!inner.empty() && (inner.back() == ' ' || inner.back() == '\t')) {
        inner.remove_suffix(1);
    }
    // Two characters at least, or a lone quote would count as both the opening and the closing
    // one.
    if (inner.size() >= 2 && inner.front() == '"' && inner.back() == '"') {
        if (auto pieces = plausibleRecord(inner.substr(1, inner.size() - 2))) {
            addRecord(std::move(*pieces), source, line, journal);
            return;
        }
    }
    // The flag marks a line holding just two quotes, the empty entry that a cleared journal starts
    // with. Trailing blanks do not matter for it, but the text is kept with them.
    journal.others.push_back({source, line, std::string(text), inner == "\"\""});
}

}  // namespace

// Sorts out lines that have the shape of a record but impossible numbers: 5 right of 4 fails, as
// does a grade of 1. A missing grade passes.
bool isPlausibleRecord(const RecordPieces& pieces) {
    return pieces.given >= 1 && pieces.given <= kMaxQuestions && pieces.right >= 0 &&
           pieces.right <= pieces.given &&
           (!pieces.grade || (*pieces.grade >= 2 && *pieces.grade <= 5));
}

void readJournalText(const std::string& text, const std::string& source, ClassJournal& journal) {
    const std::vector<std::string_view> lines = rawLines(text);
    FieldReader reader(text, source);
    while (!reader.atEnd()) {
        // The fields of one line, or of several when a quote runs over a line end.
        const int firstLine = reader.line();
        std::vector<Field> fields;
        do {
            fields.push_back(reader.readField());
        } while (!reader.atEnd() && reader.line() == firstLine);
        const int endLine = std::max(reader.line(), firstLine + 1);
        if (fields.size() == 1 && endLine == firstLine + 1 &&
            fields[0].text.size() <= kMaxJournalLineBytes) {
            if (auto pieces = plausibleRecord(fields[0].text)) {
                addRecord(std::move(*pieces), source, firstLine, journal);
                continue;
            }
        }
        // Each line is tried alone, so a stray quote that ran over several lines does not swallow
        // the records in them.
        for (int line = firstLine; line < endLine; ++line) {
            readRawLine(lines, line, source, journal);
        }
    }
}

ClassJournal readClassJournal(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw QuizError(ErrorKind::FileNotFound,
                        "Не найдена папка набора " + inQuotes(textOf(folder)) + ".");
    }
    ClassJournal journal;
    for (const fs::path& file : archiveFiles(folder, journal)) {
        readSource(file, kJournalArchiveFolderName + "/" + textOf(file.filename()), journal);
    }
    if (const fs::path current = pathIn(folder, kJournalFileName); fs::exists(current, error)) {
        readSource(current, kJournalFileName, journal);
    }
    return journal;
}

}  // namespace quiz
