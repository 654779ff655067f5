/*
 * Decides whether a name may stand for a file in a set's folder, answering nullopt when it may and
 * otherwise a Russian phrase that says why not. The name is first judged as text alone, and only a
 * name that passes is followed through the links on disk. Both stages work on the same split
 * parts, and the reserved names are looked up in each, since a link can give a service file an
 * innocent name.
 */
#include "quiz/storage/folder_name.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

#include "quiz/storage/set_names.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"
#include "quiz/text/fold_case.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

bool absolute(std::string_view name) {
    // A letter and a colon are enough: "C:notes.txt" is refused though no slash follows.
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return name.starts_with('/') || name.starts_with('\\') || drive;
}

// The set's own files, and the folders whose every file is the set's own.
std::optional<std::string> reservedName(const std::vector<std::string>& parts) {
    // Joined with "/" and case-folded, so that another separator or letter case does not hide a
    // service file. The whole name is compared: the same file name inside a subfolder is allowed.
    const std::string whole = [&] {
        std::string joined;
        for (const std::string& part : parts) {
            joined += (joined.empty() ? "" : "/") + foldCase(part);
        }
        return joined;
    }();
    const std::array files{kQuestionFileName, kJournalFileName, kJournalFileName + ".lock",
                           kSetSourceFileName};
    for (const std::string& file : files) {
        if (whole == foldCase(file)) {
            return "это имя служебного файла набора " + inQuotes(file);
        }
    }
    // The first part alone decides, so the folder's own name and everything below it are refused.
    // The callers make sure that parts is not empty before front() is used.
    for (const std::string& folder : {kJournalArchiveFolderName, kPreviousVersionsFolderName}) {
        if (foldCase(parts.front()) == foldCase(folder)) {
            return "это файл служебной папки набора " + inQuotes(folder);
        }
    }
    return std::nullopt;
}

// Compares whole path parts, not characters: "/set2" is not inside "/set". A folder counts as
// inside itself.
bool inside(const fs::path& path, const fs::path& folder) {
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// The first part of name that is a symbolic link, for the message.
std::string firstLink(const fs::path& folder, const std::vector<std::string>& parts) {
    fs::path path = folder;
    std::string shown;
    for (const std::string& part : parts) {
        path /= pathOf(part);
        shown += (shown.empty() ? "" : "/") + part;
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(path, error))) {
            return shown;
        }
    }
    return shown;
}

// Where name leads once every link on its way is followed: out of the folder, onto the folder
// itself, or onto one of the set's own files under another name.
std::optional<std::string> leadsElsewhere(const fs::path& folder,
                                          const std::vector<std::string>& parts, NameUse use) {
    std::error_code error;
    // The folder may itself be reached through a link, so it is resolved before resolved targets
    // are compared with it.
    const fs::path root = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error) {
        return std::nullopt;  // no folder to leave; writing there fails with its own reason
    }
    fs::path path = root;
    for (const std::string& part : parts) {
        path /= pathOf(part);
    }
    // Each link on the way, a dangling one too: where it points must lie inside.
    fs::path step = root;
    // Resolving the full path at the end is not enough: weakly_canonical keeps a dangling link as
    // a plain name, which would seem to lie inside.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        step /= pathOf(parts[i]);
        if ((use == NameUse::Write && i + 1 == parts.size()) ||
            !fs::is_symlink(fs::symlink_status(step, error))) {
            continue;
        }
        const fs::path pointed = fs::read_symlink(step, error);
        // A relative link counts from its own folder: "../b" in root/a leads to root/b and passes,
        // "../../b" leaves root. An absolute one replaces the left side.
        const fs::path resolved =
            fs::weakly_canonical(step.parent_path() / pointed, error).lexically_normal();
        if (error || !inside(resolved, root)) {
            return "ссылка " + inQuotes(firstLink(root, parts)) + " на этом пути ведёт из " +
                   "папки набора в " + inQuotes(textOf(error ? pointed : resolved));
        }
    }
    // A name that is only written is replaced where it stands, its own link not followed.
    const fs::path target = use == NameUse::Write
                                ? fs::weakly_canonical(path.parent_path(), error) / path.filename()
                                : fs::weakly_canonical(path, error);
    if (error) {
        return "путь не удаётся проследить (" + error.message() + ")";
    }
    // The root needs its own test because inside() accepts it.
    if (!inside(target, root) || target == root) {
        return "ссылка " + inQuotes(firstLink(root, parts)) + " на этом пути ведёт из папки " +
               "набора в " + inQuotes(textOf(target));
    }
    const std::vector<std::string> resolved = namePartsOf(textOf(target.lexically_relative(root)));
    // Unchanged parts were already checked as written; empty ones would break reservedName.
    if (resolved != parts && !resolved.empty()) {
        if (auto reserved = reservedName(resolved)) {
            return "ссылка " + inQuotes(firstLink(root, parts)) +
                   " ведёт на служебный файл: " + *reserved;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> nameOutsideFolder(const fs::path& folder, std::string_view name,
                                             NameUse use) {
    // Must come first: leadsElsewhere counts on parts that are not empty and hold no "..".
    if (auto why = nameOutsideFolderAsWritten(name)) {
        return why;
    }
    return leadsElsewhere(folder, namePartsOf(name), use);
}

std::optional<std::string> nameOutsideFolderAsWritten(std::string_view name) {
    if (name.empty()) {
        return "имя пустое";
    }
    if (absolute(name)) {
        return "это полный путь от корня диска, а нужно имя файла внутри папки набора";
    }
    const std::vector<std::string> parts = namePartsOf(name);
    if (parts.empty()) {
        return "это имя самой папки набора, а не файла в ней";
    }
    // Refused even where it would stay inside, as in "a/../b": reservedName compares text and
    // would miss a service file named that way.
    for (const std::string& part : parts) {
        if (part == "..") {
            return "в нём есть «..» — шаг вверх из папки набора";
        }
    }
    return reservedName(parts);
}

// Both slashes separate on every system; empty parts and "." are dropped, ".." is kept for the
// caller to refuse. "a\./b//c" gives a, b, c.
std::vector<std::string> namePartsOf(std::string_view name) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty() && part != ".") {
        parts.push_back(part);
    }
    return parts;
}

}  // namespace quiz
