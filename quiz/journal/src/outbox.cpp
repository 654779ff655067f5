/*
 * Keeps one append-only text file per question set, holding results that have not yet reached the
 * set's own files. The header line names the set; each entry follows as a block of lines, and a
 * later note marks it as written. What still waits is worked out by reading the whole file: blocks
 * that are complete and have no such note. Adding and noting both happen under the file's lock,
 * while reading takes none. Once nothing waits, the file is removed.
 */
#include "quiz/journal/outbox.h"

#include <cerrno>
#include <cstdint>
#include <set>
#include <system_error>

#include "quiz/journal/journal.h"
#include "quiz/storage/file_lock.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// First field of the header line. The whole line is compared, so with another text here existing
// outbox files would no longer be recognised.
const std::string kHeader = "Тестолёт: ожидают записи";
// Far more than a class can leave waiting; a larger file is not read.
constexpr std::uintmax_t kMaxOutboxBytes = 16u << 20;

// Leaves no raw tab or line break in a field, since these separate fields and lines. The backslash
// is doubled too, so that a literal backslash followed by t does not come back as a tab.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses escaped. A backslash at the very end is kept as it is; before an unknown letter it is
// dropped and the letter stays.
std::string unescaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Stepping past the escaped character keeps it from being read twice: two backslashes and
        // a t give one backslash and a t, not a tab.
        switch (text[++i]) {
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            default:
                out += text[i];
        }
    }
    return out;
}

// Gives at least one part, so parts[0] always exists. The last part keeps any further separators:
// "a\tb\tc\td" with most = 3 gives "a", "b" and "c\td".
std::vector<std::string> split(const std::string& line, char separator, std::size_t most) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < most) {
        const std::size_t found = line.find(separator, start);
        if (found == std::string::npos) {
            break;
        }
        parts.push_back(line.substr(start, found - start));
        start = found + 1;
    }
    parts.push_back(line.substr(start));
    return parts;
}

// The set folder as one text for every way of naming it: absolute, links resolved.
std::string identityOf(const fs::path& setFolder) {
    std::error_code error;
    fs::path full = fs::weakly_canonical(fs::absolute(setFolder, error), error);
    if (error) {
        // Without resolved links the path is tidied as text only, for example "a/../b" to "b".
        full = fs::absolute(setFolder, error).lexically_normal();
    }
    return textOf(full);
}

// The result names the outbox file, so it has to stay the same between runs and builds, which
// std::hash does not promise.
std::string hexHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    // Read as unsigned: where char is signed, the bytes of Cyrillic UTF-8 would be sign-extended
    // and change the hash.
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    constexpr char kHex[] = "0123456789abcdef";
    std::string hex(16, '0');
    // Filled from the right, lowest four bits first; leading zeros stay, so the name is always 16
    // digits long.
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        hex[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
    }
    return hex;
}

// The closing line break makes the prefix test exact: the header of "/a" does not match a file of
// "/ab".
std::string headerLine(const std::string& identity) {
    return kHeader + '\t' + escaped(identity) + '\n';
}

// The file's bytes; empty when it is missing, too large or unreadable.
std::string contentOf(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    std::string bytes;
    if (error || size > kMaxOutboxBytes || readRegularFile(file, bytes, kMaxOutboxBytes) != 0) {
        return {};
    }
    return bytes;
}

bool belongsTo(const std::string& bytes, const std::string& identity) {
    return bytes.starts_with(headerLine(identity));
}

// A file of this set whose first line a crash cut short as it was being made: it holds no
// entry yet.
bool madeHalfway(const std::string& bytes, const std::string& identity) {
    // The test runs the other way round from belongsTo: the file must be a beginning of the
    // header. A file with the whole header and nothing after it passes as well.
    return headerLine(identity).starts_with(bytes);
}

// Reads line by line, with at most one entry open. Notes are applied only at the end, and the
// result keeps the file's order.
std::vector<OutboxEntry> waitingIn(const std::string& bytes) {
    std::vector<OutboxEntry> complete;
    std::set<std::string> written;
    OutboxEntry current;
    std::size_t expected = 0;
    bool open = false;
    // start stays on the line break before the next line, so the header is skipped and a file
    // without a line break yields nothing.
    std::size_t start = bytes.find('\n');  // after the header
    while (start != std::string::npos && start + 1 < bytes.size()) {
        const std::size_t end = bytes.find('\n', start + 1);
        if (end == std::string::npos) {
            break;  // a line cut short by a crash
        }
        const std::string line = bytes.substr(start + 1, end - start - 1);
        start = end;
        const auto parts = split(line, '\t', 3);
        if (parts[0] == "entry" && parts.size() == 3) {
            // An entry still open here never reached its end line and is dropped by being
            // replaced.
            current = {parts[1], {}};
            expected = static_cast<std::size_t>(std::strtoul(parts[2].c_str(), nullptr, 10));
            open = true;
        } else if (parts[0] == "line" && parts.size() == 3 && open) {
            current.lines.push_back({unescaped(parts[1]), unescaped(parts[2])});
        } else if (parts[0] == "end" && parts.size() == 2 && open) {
            // Both the id and the count must agree: an entry announced with 2 lines but holding 1
            // is not delivered.
            if (parts[1] == current.id && current.lines.size() == expected) {
                complete.push_back(current);
            }
            open = false;
        } else if (parts[0] == "written" && parts.size() == 2) {
            written.insert(parts[1]);
        } else {
            open = false;  // a line of no known form ends the entry it was in
        }
    }
    std::vector<OutboxEntry> waiting;
    for (OutboxEntry& entry : complete) {
        if (!written.contains(entry.id)) {
            waiting.push_back(std::move(entry));
        }
    }
    return waiting;
}

[[noreturn]] void failKeep(const fs::path& file, const std::string& reason) {
    throw QuizError(ErrorKind::FileNotWritable, "Результат не сохранён на этом компьютере: файл " +
                                                    inQuotes(textOf(file)) + ": " + reason + ".");
}

// Holds the outbox's lock file for one change of the file.
std::unique_ptr<FileLock> lockOf(const fs::path& file) {
    std::string reason;
    auto lock = FileLock::take(file, LockTiming{}, reason);
    if (!lock) {
        failKeep(file, reason);
    }
    return lock;
}

}  // namespace

std::string OutboxEntry::journalLine() const {
    for (const OutboxLine& line : lines) {
        if (line.file == kJournalFileName) {
            return line.text;
        }
    }
    return {};
}

// Asked separately because journalLine returns an empty text both for no journal line and for an
// empty one.
bool OutboxEntry::holdsJournalLine() const {
    for (const OutboxLine& line : lines) {
        if (line.file == kJournalFileName) {
            return true;
        }
    }
    return false;
}

// Joins the answer lines with nothing between them and parses them as one log.
std::vector<AnsweredQuestion> OutboxEntry::answers() const {
    std::string log;
    for (const OutboxLine& line : lines) {
        if (line.file == kAnswerLogFileName) {
            log += line.text;
        }
    }
    return parseAnswerLog(log).answers;
}

OutboxEntry outboxEntryFor(const std::string& journalLine,
                           const std::vector<AnsweredQuestion>& answers) {
    OutboxEntry entry = outboxEntryForAnswers(answers);
    entry.lines.insert(entry.lines.begin(), {kJournalFileName, journalLine});
    return entry;
}

OutboxEntry outboxEntryForAnswers(const std::vector<AnsweredQuestion>& answers) {
    OutboxEntry entry{uniqueWord(), {}};
    for (const AnsweredQuestion& answer : answers) {
        entry.lines.push_back({kAnswerLogFileName, answerLogLine(answer)});
    }
    return entry;
}

Outbox::Outbox(const fs::path& outboxFolder, const fs::path& setFolder) : setFolder_(setFolder) {
    const std::string identity = identityOf(setFolder);
    const std::string name = hexHash(identity);
    // Two sets whose identities share a hash take the next free name.
    for (int copy = 1;; ++copy) {
        // Tries the hash alone, then "-2", "-3" and so on. Nothing is created here; the file
        // appears with the first add.
        file_ = pathIn(outboxFolder, name + (copy > 1 ? "-" + std::to_string(copy) : "") + ".txt");
        std::error_code error;
        const std::string bytes = fs::exists(file_, error) ? contentOf(file_) : std::string();
        if (bytes.empty() || belongsTo(bytes, identity) || madeHalfway(bytes, identity) ||
            copy == 100) {
            break;
        }
    }
}

void Outbox::add(const OutboxEntry& entry) const {
    // The id is written unescaped, so a tab or line break in it would split its line into wrong
    // fields.
    if (entry.id.empty() || entry.id.find_first_of("\t\n") != std::string::npos) {
        failKeep(file_, "запись без имени");
    }
    std::string bytes = "entry\t" + entry.id + '\t' + std::to_string(entry.lines.size()) + '\n';
    for (const OutboxLine& line : entry.lines) {
        bytes += "line\t" + escaped(line.file) + '\t' + escaped(line.text) + '\n';
    }
    // Goes last: until this line is complete in the file, waitingIn does not count the entry.
    bytes += "end\t" + entry.id + '\n';

    const fs::path folder = file_.parent_path();
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        failKeep(file_, "не удаётся создать папку " + inQuotes(textOf(folder)) + ": " +
                            reasonOf(made.value()));
    }
    // Taken before the file is looked at, because markWritten may remove it under the same lock.
    const auto lock = lockOf(file_);
    std::error_code missing;
    const std::string identity = identityOf(setFolder_);
    if (fs::exists(file_, missing) && madeHalfway(contentOf(file_), identity)) {
        removeFile(file_);  // made again, whole
    }
    // Asked after the removal above, so a file made again gets its header too.
    const bool created = !fs::exists(file_, missing);
    if (created) {
        // Header and entry go out in one append, so a write cut short inside the header leaves a
        // beginning that madeHalfway recognises.
        bytes.insert(0, headerLine(identity));
    } else if (const std::string kept = contentOf(file_); !kept.empty() && kept.back() != '\n') {
        // A line a crash cut short gets a field too many, so that it can never complete what
        // it began, and stays apart from the new entry.
        bytes.insert(0, "\t(оборвано)\n");
    }
    const int error = appendDurably(file_, bytes);
    if (error != 0) {
        failKeep(file_, reasonOf(error));
    }
    if (created) {
        flushFolder(folder);  // the new file's name lasts too
    }
}

std::vector<OutboxEntry> Outbox::waiting() const {
    const std::string bytes = contentOf(file_);
    if (!belongsTo(bytes, identityOf(setFolder_))) {
        return {};
    }
    return waitingIn(bytes);
}

// Appends a note instead of rewriting the file, so the other entries are left untouched.
void Outbox::markWritten(const std::string& id) const {
    // Held until the removal below; otherwise an entry added between the check and the removal
    // would be lost with the file.
    const auto lock = lockOf(file_);
    std::error_code missing;
    if (!fs::exists(file_, missing)) {
        return;  // nothing waits any more
    }
    const int error = appendDurably(file_, "written\t" + id + '\n');
    if (error != 0) {
        // Not failKeep, whose message says the result was not kept: here the entry is still in the
        // outbox. deliverOutbox catches this and goes on.
        throw QuizError(
            ErrorKind::FileNotWritable,
            "Не удаётся записать файл " + inQuotes(textOf(file_)) + ": " + reasonOf(error) + ".");
    }
    const std::string bytes = contentOf(file_);
    // contentOf also returns nothing for a file it could not read; the header check keeps such a
    // file from being taken for one with nothing waiting.
    if (belongsTo(bytes, identityOf(setFolder_)) && waitingIn(bytes).empty()) {
        removeFile(file_);  // should a crash undo this, every entry in it is noted as written
    }
}

}  // namespace quiz
