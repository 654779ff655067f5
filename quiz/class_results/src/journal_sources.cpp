#include "journal_sources.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "quiz/journal/journal.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/system_error_text.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

// «.txt» in any case, as a Windows editor may save it.
bool isTextFileName(const fs::path& path) {
    std::string extension = textOf(path.extension());
    for (char& c : extension) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return extension == ".txt";
}

// «Результаты до 20.12.2026 09-30-00 (2).txt» sorts by 2026-12-20 09-30-00, then by name.
std::string archiveOrder(const std::string& name) {
    const std::string prefix = "Результаты до ";
    const std::string stamp = name.substr(prefix.size(), 19);  // ДД.ММ.ГГГГ ЧЧ-ММ-СС
    return stamp.substr(6, 4) + stamp.substr(3, 2) + stamp.substr(0, 2) + stamp.substr(10) + "|" +
           name;
}

// Why a link cannot be followed, or nothing when path is no link or leads to something.
std::optional<std::string> brokenLink(const fs::path& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
        return std::nullopt;
    }
    const fs::file_status target = fs::status(path, error);
    if (error == std::errc::too_many_symbolic_link_levels) {
        return "ссылка, которая по кругу ведёт сама на себя";
    }
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        std::error_code ignored;
        return "ссылка на " + inQuotes(textOf(fs::read_symlink(path, ignored))) + ", которого нет";
    }
    if (error || !fs::exists(target)) {
        return "ссылка, по которой не пройти";
    }
    return std::nullopt;
}

std::string sortKey(const JournalSource& source, bool archive) {
    return archive ? archiveOrder(textOf(source.path.filename())) : source.name;
}

// Why a source of folder is not read, as the words that follow its name: ": <reason>" for one
// that leads out of the folder, " — <why>" for a broken link; nothing when it can be read.
std::optional<std::string> sourceRefusal(const fs::path& path, const fs::path& folder) {
    if (const int outside = staysInside(path, folder); outside != 0) {
        return ": " + systemErrorText(outside, FileAccess::Read);
    }
    if (const auto broken = brokenLink(path)) {
        return " — " + *broken;
    }
    return std::nullopt;
}

// The files read so far, by identity, so that no file is read twice under two names.
class ReadOnce {
  public:
    bool firstTime(const fs::path& path) {
        const FileState state = fileState(path);
        return !state.exists || seen_.insert({state.device, state.number}).second;
    }

  private:
    std::set<FileIdentity> seen_;
};

// Why the archive folder is not read; nothing when it can be. The set folder itself is no
// further than its journal, and read once all the same.
std::optional<std::string> archiveFolderRefusal(const fs::path& archive, const fs::path& folder) {
    std::error_code same;
    const int outside = fs::equivalent(archive, folder, same) ? 0 : staysInside(archive, folder);
    if (outside != 0) {
        return "Не удаётся прочитать папку архива " + inQuotes(kJournalArchiveFolderName) + ": " +
               systemErrorText(outside, FileAccess::Read) + "; архивы не прочитаны.";
    }
    if (const auto broken = brokenLink(archive)) {
        return "Папка архива " + inQuotes(kJournalArchiveFolderName) + " — " + *broken +
               "; архивы не прочитаны.";
    }
    return std::nullopt;
}

std::string listingFailure(const std::error_code& error) {
    const std::string reason = error == std::errc::not_a_directory ? "это файл, а не папка"
                               : error == std::errc::permission_denied ? "нет права на чтение"
                                                                       : "ошибка чтения папки";
    return "Не удаётся прочитать папку архива " + inQuotes(kJournalArchiveFolderName) + ": " +
           reason + "; архивы не прочитаны.";
}

// The text files of the archive folder, each once: archives by their names, the rest strays.
void addArchiveFiles(const fs::path& archive, const fs::path& folder, ReadOnce& read,
                     JournalSources& sources, std::vector<SourceFailure>& failures) {
    std::error_code error;
    fs::directory_iterator entry(archive, error);
    // Stepping with an error code: a folder that cannot be listed is reported, never thrown.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path& path = entry->path();
        if (!isTextFileName(path)) {
            continue;
        }
        const std::string fileName = textOf(path.filename());
        JournalSource source{path, kJournalArchiveFolderName + "/" + fileName};
        if (const auto refusal = sourceRefusal(path, folder)) {
            failures.push_back({source.name, inQuotes(source.name) + *refusal + "; не прочитан."});
            continue;
        }
        if (!read.firstTime(path)) {
            continue;  // read already under another name
        }
        (journalArchiveTime(fileName) ? sources.archives : sources.strays)
            .push_back(std::move(source));
    }
    if (error) {
        failures.push_back({kJournalArchiveFolderName, listingFailure(error)});
    }
}

}  // namespace

JournalSources journalSources(const fs::path& folder, std::vector<SourceFailure>& failures) {
    JournalSources sources;
    ReadOnce read;
    const fs::path journal = pathIn(folder, kJournalFileName);
    std::error_code error;
    if (const auto refusal = sourceRefusal(journal, folder)) {
        failures.push_back(
            {kJournalFileName, inQuotes(kJournalFileName) + *refusal + "; журнал не прочитан."});
    } else if (fs::exists(journal, error)) {
        read.firstTime(journal);
        sources.journal.push_back({journal, kJournalFileName});
    }

    // Nothing outside the set folder is read, whatever a link in it says.
    const fs::path archive = pathIn(folder, kJournalArchiveFolderName);
    if (const auto refusal = archiveFolderRefusal(archive, folder)) {
        failures.push_back({kJournalArchiveFolderName, *refusal});
        return sources;
    }
    if (!fs::exists(archive, error)) {
        return sources;
    }
    addArchiveFiles(archive, folder, read, sources, failures);
    for (const bool archives : {true, false}) {
        auto& list = archives ? sources.archives : sources.strays;
        std::sort(list.begin(), list.end(), [archives](const auto& a, const auto& b) {
            return sortKey(a, archives) < sortKey(b, archives);
        });
    }
    return sources;
}

}  // namespace quiz
