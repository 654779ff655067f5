#include "picture_lookup.h"
#include "quiz/text/fold_case.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "quiz/storage/folder_name.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// The entry of folder whose name equals part when case is ignored; the first by name when
// several do, so that the result does not depend on the order of the folder.
std::optional<std::string> entryIgnoringCase(const fs::path& folder, const std::string& part) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        return std::nullopt;
    }
    const std::string wanted = foldCase(part);
    std::vector<std::string> matches;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            break;
        }
        const std::string entry = textOf(it->path().filename());
        if (foldCase(entry) == wanted) {
            matches.push_back(entry);
        }
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    return *std::min_element(matches.begin(), matches.end());
}

bool fileExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// Whether folder lists an entry spelt exactly part. A system that ignores letter case (Windows,
// a FAT stick) finds "A.PNG" as "a.png", where another system does not. A folder that cannot
// be listed leaves the system's word.
bool listedAsSpelt(const fs::path& folder, const std::string& part) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        return fileExists(pathIn(folder, part));
    }
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            return fileExists(pathIn(folder, part));
        }
        if (textOf(it->path().filename()) == part) {
            return true;
        }
    }
    return false;
}

// Whether the name as written leads to a file on any system: each of its parts spelt as on
// disk, and no backslash, which Windows takes for a slash and other systems for a letter.
bool spelledAsOnDisk(const fs::path& folder, const std::string& name) {
    if (fs::path::preferred_separator == '\\' && name.find('\\') != std::string::npos) {
        return false;
    }
    const fs::path written = pathOf(name);
    fs::path base = written.has_root_path() ? written.root_path() : folder;
    for (const fs::path& part : written.relative_path()) {
        const std::string text = textOf(part);
        if (!text.empty() && text != "." && text != ".." && !listedAsSpelt(base, text)) {
            return false;
        }
        base /= part;
    }
    return true;
}

}  // namespace

PictureFound lookUpPicture(const fs::path& folder, const std::string& name) {
    PictureFound result;
    if (name.find('\0') != std::string::npos) {
        return result;  // the system would read the name only up to the zero byte
    }
    const fs::path written = pathIn(folder, name);
    if (fileExists(written) && spelledAsOnDisk(folder, name)) {
        result.match = PictureFound::Match::Exact;
        result.path = written;
        return result;
    }
    fs::path base = name.starts_with('/') ? fs::path("/") : folder;
    std::string onDisk = name.starts_with('/') ? "/" : "";
    const std::vector<std::string> parts = namePartsOf(name);
    if (parts.empty()) {
        return result;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string part = parts[i];
        if (part != ".." && !listedAsSpelt(base, part)) {
            const auto entry = entryIgnoringCase(base, part);
            if (!entry) {
                return result;
            }
            part = *entry;
        }
        base /= pathOf(part);
        onDisk += (i == 0 ? "" : "/") + part;
    }
    result.match = PictureFound::Match::CaseOrSlash;
    result.path = base;
    result.nameInSet = onDisk;
    return result;
}

}  // namespace quiz
