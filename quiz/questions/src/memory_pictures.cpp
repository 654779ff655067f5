#include <algorithm>
#include <cerrno>
#include <set>

#include "description_reading.h"
#include "picture_lookup.h"
#include "quiz/questions/picture_source.h"
#include "quiz/storage/folder_name.h"
#include "quiz/text/fold_case.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// What this system takes for a slash in a path: Windows takes a backslash as one too.
bool isSeparator(char c) {
    return c == '/' || (fs::path::preferred_separator == '\\' && c == '\\');
}

// The parts of a name as this system's paths split it, empty ones and "." left out, joined
// with slashes: the key of a file in the set.
std::string keyOf(std::string_view name) {
    std::string key;
    std::string part;
    const auto flush = [&] {
        if (!part.empty() && part != ".") {
            key += (key.empty() ? "" : "/") + part;
        }
        part.clear();
    };
    for (const char c : name) {
        if (isSeparator(c)) {
            flush();
        } else {
            part += c;
        }
    }
    flush();
    return key;
}

// Whether the name ends as a folder's name does ("рис/", "рис/."): only a folder answers it.
bool namesFolder(std::string_view name) {
    const auto last = std::find_if(name.rbegin(), name.rend(), isSeparator);
    if (last == name.rend()) {
        return name == ".";
    }
    const std::string_view after = name.substr(name.size() - (last - name.rbegin()));
    return after.empty() || after == ".";
}

std::string joined(const std::string& folder, const std::string& part) {
    return folder.empty() ? part : folder + "/" + part;
}

}  // namespace

void MemoryPictures::add(const std::string& name, std::string bytes,
                         std::optional<PictureSize> image) {
    files_[keyOf(name)] = File{std::move(bytes), image};
}

bool MemoryPictures::isFolder(const std::string& name) const {
    const std::string prefix = name + "/";
    const auto next = files_.lower_bound(prefix);
    return next != files_.end() && next->first.starts_with(prefix);
}

std::vector<std::string> MemoryPictures::entriesOf(const std::string& folder) const {
    const std::string prefix = folder.empty() ? "" : folder + "/";
    std::set<std::string> entries;
    for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
        if (!it->first.starts_with(prefix)) {
            break;
        }
        const std::string rest = it->first.substr(prefix.size());
        entries.insert(rest.substr(0, rest.find('/')));
    }
    return {entries.begin(), entries.end()};
}

std::optional<std::string> MemoryPictures::outsideFolder(const std::string& name) {
    return nameOutsideFolderAsWritten(name);
}

// As lookUpPicture looks a name up on disk: first as written, then part by part with letter
// case ignored and both slashes taken, the first entry by name where several match.
PictureFound MemoryPictures::find(const std::string& name) {
    PictureFound found;
    if (name.find('\0') != std::string::npos) {
        return found;
    }
    const bool slashOfWindows =
        fs::path::preferred_separator == '\\' && name.find('\\') != std::string::npos;
    const std::string key = keyOf(name);
    if (!slashOfWindows && !key.empty() &&
        (isFolder(key) || (files_.contains(key) && !namesFolder(name)))) {
        found.match = PictureFound::Match::Exact;
        found.identity = key;
        found.path = pathOf(name);  // as on disk: "рис/" is described by "рис/.txt"
        return found;
    }
    const std::vector<std::string> parts = namePartsOf(name);
    if (parts.empty()) {
        return found;
    }
    std::string onDisk;
    for (const std::string& part : parts) {
        const std::vector<std::string> entries = entriesOf(onDisk);
        if (std::find(entries.begin(), entries.end(), part) != entries.end()) {
            onDisk = joined(onDisk, part);
            continue;
        }
        const std::string wanted = foldCase(part);
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const std::string& e) {
            return foldCase(e) == wanted;
        });
        if (match == entries.end()) {
            return found;  // entries are sorted: the first match is the first by name
        }
        onDisk = joined(onDisk, *match);
    }
    found.match = PictureFound::Match::CaseOrSlash;
    found.nameInSet = onDisk;
    found.identity = onDisk;
    found.path = pathOf(onDisk);
    return found;
}

PictureContent MemoryPictures::content(const PictureFound& found) {
    PictureContent content;  // a folder is no picture, and needs no reason told
    const auto file = files_.find(found.identity);
    if (file != files_.end()) {
        content.size = file->second.image;
    }
    return content;
}

PictureDescription MemoryPictures::description(const PictureFound& found) {
    const fs::path path = pictureDescriptionPath(found.path);
    if (path == found.path) {
        return describedBy(found.path, ENOENT, {});
    }
    const std::string key = keyOf(textOf(path));
    if (isFolder(key)) {
        return describedBy(found.path, EISDIR, {});
    }
    const auto file = files_.find(key);
    return file == files_.end() ? describedBy(found.path, ENOENT, {})
                                : describedBy(found.path, 0, file->second.bytes);
}

}  // namespace quiz
