// What a set folder holds for the teachers' programs: its question file, and which files are its
// own.
#include "quiz/questions/set_files.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

#include "picture_lookup.h"
#include "quiz/questions/picture_description.h"
#include "quiz/questions/question_file.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/set_names.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"
#include "quiz/text/fold_case.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// How deep the set's folders are looked through for pictures, and how many names at most.
constexpr int kPictureFolderDepth = 2;
constexpr std::size_t kMaxEntriesLookedAt = 20000;

struct OwnFile {
    fs::path path;
    std::string what;
};

fs::path parentOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::string nameOf(const fs::path& path) {
    return foldCase(textOf(path.filename()));
}

// The images the trainer shows, by the end of their names.
bool isPictureName(const fs::path& name) {
    static const std::array<std::string, 6> kEnds = {".png", ".jpg", ".jpeg",
                                                     ".gif", ".bmp", ".webp"};
    const std::string end = foldCase(textOf(name.extension()));
    for (const std::string& known : kEnds) {
        if (end == known) {
            return true;
        }
    }
    return false;
}

// A file of the folder whose name begins with the journal's: the journal, its lock, a lock moved
// aside by a trainer breaking it, a journal being written.
std::string journalFileWhat(const std::string& shownName) {
    const std::string lockName = kJournalFileName + ".lock";
    if (foldCase(shownName) == foldCase(kJournalFileName)) {
        return "журнал результатов набора " + inQuotes(shownName);
    }
    if (foldCase(shownName).starts_with(foldCase(lockName))) {
        return "файл блокировки журнала " + inQuotes(shownName);
    }
    return "служебный файл журнала " + inQuotes(shownName);
}

void addPicture(std::vector<OwnFile>& files, const fs::path& picture, const std::string& what,
                const std::string& shownName) {
    files.push_back({picture, what + " " + inQuotes(shownName)});
    const fs::path description = pictureDescriptionPath(picture);
    files.push_back({description, "описание картинки набора " + inQuotes(shownName)});
}

std::vector<OwnFile> ownFiles(const fs::path& folder) {
    std::vector<OwnFile> files = {
        {pathIn(folder, kJournalFileName), journalFileWhat(kJournalFileName)},
        {pathIn(folder, kJournalFileName + ".lock"), journalFileWhat(kJournalFileName + ".lock")},
        {pathIn(folder, kQuestionFileName), "файл вопросов набора " + inQuotes(kQuestionFileName)},
        {pathIn(folder, kSetSourceFileName),
         "файл набора для редактора " + inQuotes(kSetSourceFileName)},
        {pathIn(folder, kJournalArchiveFolderName),
         "архив журнала " + inQuotes(kJournalArchiveFolderName)},
    };
    if (const std::optional<QuestionReading> reading = readSetQuestionFile(folder)) {
        for (std::size_t i = 0; i < reading->questions.size(); ++i) {
            const std::string& name = reading->questions[i].pictureFile;
            if (name.empty()) {
                continue;
            }
            const std::string what = "картинка вопроса " + std::to_string(i + 1);
            addPicture(files, pathIn(folder, name), what, name);
            const PictureFound found = lookUpPicture(folder, name);
            if (found.match == PictureFound::Match::CaseOrSlash) {
                addPicture(files, found.path, what, found.nameInSet);
            }
        }
    }
    std::error_code error;
    // The pictures of the set and of the editor's sources lie in the folder or a few folders
    // down; links to folders are not followed, and a folder of thousands of files is not read
    // to its end.
    std::size_t seen = 0;
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end && seen < kMaxEntriesLookedAt; it.increment(error), ++seen) {
        const fs::path& entry = it->path();
        std::string shown = textOf(entry.lexically_relative(folder));
        std::replace(shown.begin(), shown.end(), '\\', '/');
        if (it.depth() == 0 && nameOf(entry) == foldCase(kJournalArchiveFolderName)) {
            it.disable_recursion_pending();  // its files are archives, named below
        } else if (it.depth() == 0 && nameOf(entry).starts_with(foldCase(kJournalFileName))) {
            files.push_back({entry, journalFileWhat(shown)});
        } else if (isPictureName(entry.filename())) {
            addPicture(files, entry, "картинка набора", shown);
        }
        if (it.depth() >= kPictureFolderDepth) {
            it.disable_recursion_pending();
        }
    }
    const fs::path archive = pathIn(folder, kJournalArchiveFolderName);
    for (fs::directory_iterator it(archive, error), end; !error && it != end; it.increment(error)) {
        files.push_back({it->path(), "архив журнала " + inQuotes(kJournalArchiveFolderName + "/" +
                                                                 textOf(it->path().filename()))});
    }
    return files;
}

}  // namespace

std::optional<QuestionReading> readSetQuestionFile(const fs::path& folder) {
    const fs::path file = pathIn(folder, kQuestionFileName);
    std::error_code error;
    if (!fs::is_regular_file(file, error) ||
        fs::file_size(file, error) > kMaxQuestionFileBytesForTeachers || error) {
        return std::nullopt;
    }
    std::string bytes;
    if (readRegularFile(file, bytes, kMaxQuestionFileBytesForTeachers) != 0 ||
        bytes.size() > kMaxQuestionFileBytesForTeachers) {
        return std::nullopt;
    }
    return readQuestionFile(bytes, ReadingExtent::Whole);
}

std::optional<std::string> setFileAt(const fs::path& setFolder, const fs::path& target) {
    const FileState targetState = fileState(target);
    const FileState parentState = fileState(parentOf(target));
    const std::string name = nameOf(target);
    // A name not yet taken is the set's when it would be made in the set's folder or archive.
    if (!targetState.exists) {
        if (sameFile(parentState, fileState(pathIn(setFolder, kJournalArchiveFolderName)))) {
            return "архив журнала " +
                   inQuotes(kJournalArchiveFolderName + "/" + textOf(target.filename()));
        }
        if (sameFile(parentState, fileState(setFolder)) &&
            name.starts_with(foldCase(kJournalFileName))) {
            return journalFileWhat(textOf(target.filename()));
        }
    }
    for (const OwnFile& own : ownFiles(setFolder)) {
        const bool same =
            targetState.exists
                ? sameFile(targetState, fileState(own.path))
                : sameFile(parentState, fileState(parentOf(own.path))) && name == nameOf(own.path);
        if (same) {
            return own.what;
        }
    }
    return std::nullopt;
}

}  // namespace quiz
