#include <system_error>

#include "picture_lookup.h"
#include "quiz/questions/picture_source.h"
#include "quiz/storage/folder_name.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"

namespace quiz {

namespace fs = std::filesystem;

DiskPictures::DiskPictures(fs::path folder, ImageProbe& probe)
    : folder_(std::move(folder)), probe_(probe) {}

std::optional<std::string> DiskPictures::outsideFolder(const std::string& name) {
    return nameOutsideFolder(folder_, name);
}

PictureFound DiskPictures::find(const std::string& name) {
    PictureFound found = lookUpPicture(folder_, name);
    if (found.match != PictureFound::Match::None) {
        // Two names reach one file when they differ in case, slashes, "." or the links they pass.
        std::error_code error;
        const fs::path canonical = fs::weakly_canonical(found.path, error);
        found.identity = textOf(error ? found.path : canonical);
    }
    return found;
}

PictureContent DiskPictures::content(const PictureFound& found) {
    PictureContent content;
    // Only a regular file goes to the image reader: a FIFO would never answer it.
    const std::string notRegular = notRegularFileReason(found.path);
    if (notRegular.empty()) {
        content.size = probe_.sizeOf(found.path);
    }
    if (!content.size) {
        // A folder is told as a picture that cannot be shown, as it always was.
        std::error_code error;
        content.whyNot = fs::is_directory(found.path, error) ? std::string() : notRegular;
    }
    return content;
}

PictureDescription DiskPictures::description(const PictureFound& found) {
    return readPictureDescription(found.path);
}

}  // namespace quiz
