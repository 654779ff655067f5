#pragma once

#include <filesystem>
#include <string>

namespace quiz {

// Where a picture name of the question file leads on disk.
struct PictureLookup {
    enum class Match {
        Exact,        // the name as written names an existing file or folder
        CaseOrSlash,  // only when letter case is ignored and backslashes count as slashes
        None,
    };
    Match match = Match::None;
    std::filesystem::path path;  // what was found, for Exact and CaseOrSlash
    std::string nameOnDisk;      // CaseOrSlash: the name as the folder spells it, with slashes
};

// Looks a picture name up relative to folder, as the trainer on Linux would and as Windows would.
PictureLookup lookUpPicture(const std::filesystem::path& folder, const std::string& name);

}  // namespace quiz
