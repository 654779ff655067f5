#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quiz/questions/picture_description.h"
#include "quiz/questions/set_check.h"

namespace quiz {

// What a picture name of the question file finds among the files of a set.
struct PictureFound {
    enum class Match {
        Exact,        // the name as written names an existing file or folder
        CaseOrSlash,  // only when letter case is ignored and backslashes count as slashes
        None,
    };
    Match match = Match::None;
    std::filesystem::path path;  // what was found, where the source keeps it
    std::string nameInSet;       // CaseOrSlash: the name as the set spells it, with slashes
    std::string identity;        // the same for every name that finds this very file
};

// What a file found is to the trainer's picture box.
struct PictureContent {
    std::optional<PictureSize> size;  // nothing when the trainer cannot show it
    std::string whyNot;               // no size, and neither an image nor a folder: why, in Russian
};

// The files of a set as the set check looks at them: the pictures its question file names and
// their descriptions. The check reads nothing else, so the set may lie on disk or be a draft.
class PictureSource {
  public:
    virtual ~PictureSource() = default;
    // Why name cannot stand for a file of the set (folder_name.h), or nothing when it can.
    virtual std::optional<std::string> outsideFolder(const std::string& name) = 0;
    // Where a name that stays inside leads, as the trainer here and on Windows would find it.
    virtual PictureFound find(const std::string& name) = 0;
    virtual PictureContent content(const PictureFound& found) = 0;
    // The description beside the picture found (picture_description.h).
    virtual PictureDescription description(const PictureFound& found) = 0;
};

// A set folder on disk: regular files only, no link out of the folder, a name found as the
// system and as Windows would find it; the pictures read through probe.
class DiskPictures : public PictureSource {
  public:
    DiskPictures(std::filesystem::path folder, ImageProbe& probe);

    std::optional<std::string> outsideFolder(const std::string& name) override;
    PictureFound find(const std::string& name) override;
    PictureContent content(const PictureFound& found) override;
    PictureDescription description(const PictureFound& found) override;

  private:
    std::filesystem::path folder_;
    ImageProbe& probe_;
};

// A set that exists only in memory, such as a draft before it is saved: the files it will
// have, by their names in the set ("рис/q01.png"), and the folders those names make. Found and
// read by the rules of DiskPictures, so that a set gets the same check here as on disk.
class MemoryPictures : public PictureSource {
  public:
    // A file of the set: the bytes a reader of text sees (a description's text) and, when it
    // is an image the trainer can show, its size. A name given twice keeps the later file.
    void add(const std::string& name, std::string bytes,
             std::optional<PictureSize> image = std::nullopt);

    std::optional<std::string> outsideFolder(const std::string& name) override;
    PictureFound find(const std::string& name) override;
    PictureContent content(const PictureFound& found) override;
    PictureDescription description(const PictureFound& found) override;

  private:
    struct File {
        std::string bytes;
        std::optional<PictureSize> image;
    };
    bool isFolder(const std::string& name) const;
    // The names directly inside folder ("" for the set's own folder), files and folders.
    std::vector<std::string> entriesOf(const std::string& folder) const;

    std::map<std::string, File> files_;  // by their parts joined with slashes
};

}  // namespace quiz
