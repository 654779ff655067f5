#include "quiz/questions/picture_description.h"

#include <cerrno>

#include "description_reading.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/system_error_text.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// Drops a UTF-8 sequence that the byte limit cut in two, so that the rest still reads as UTF-8.
void dropCutCharacter(std::string& bytes) {
    std::size_t lead = bytes.size();
    for (int back = 0; back < 4 && lead > 0; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[lead - 1]);
        if ((byte & 0xC0) != 0x80) {  // an ASCII byte or the lead byte of a sequence
            const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (bytes.size() - (lead - 1) < length) {
                bytes.resize(lead - 1);
            }
            return;
        }
        --lead;
    }
}

// Line ends become "\n", every other control character a blank; blanks at either end go. A
// byte-order mark past the first (an editor that added its own) or a zero-width no-break space
// is nothing to read: it goes too, so that the text saved again as UTF-8 reads the same.
std::string tidied(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (text.compare(i, kUtf8Bom.size(), kUtf8Bom) == 0) {
            i += kUtf8Bom.size() - 1;
        } else if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
            out += ' ';
        } else {
            out += c;
        }
    }
    const auto first = out.find_first_not_of(" \t\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = out.find_last_not_of(" \t\n");
    return out.substr(first, last - first + 1);
}

PictureDescription unreadable(PictureDescription description, const std::string& why) {
    description.status = PictureDescription::Status::Unreadable;
    description.text =
        "описание рисунка " + inQuotes(textOf(description.file.filename())) + " " + why;
    return description;
}

}  // namespace

fs::path pictureDescriptionPath(const fs::path& picture) {
    fs::path file = picture;
    return file.replace_extension(".txt");
}

PictureDescription readPictureDescription(const fs::path& picture) {
    const fs::path file = pictureDescriptionPath(picture);
    if (file == picture) {
        return describedBy(picture, ENOENT, {});  // a text file itself describes nothing
    }
    std::string bytes;
    int error = staysInside(file, file.parent_path());
    if (error == 0) {
        error = readRegularFile(file, bytes, kMaxDescriptionBytes + 1, PastCap::Cut);
    }
    return describedBy(picture, error, std::move(bytes));
}

PictureDescription describedBy(const fs::path& picture, int error, std::string bytes) {
    PictureDescription description;
    description.file = pictureDescriptionPath(picture);
    switch (error) {
        case 0:
            break;
        case ENOENT:
        case ENOTDIR:
            return description;
        case EISDIR:
            return unreadable(description, "— это папка, а не файл.");
        case EACCES:
        case EPERM:
            return unreadable(description, "не удаётся прочитать: нет доступа.");
        default:
            return unreadable(description, "не удаётся прочитать: " +
                                               systemErrorText(error, FileAccess::Read) + ".");
    }
    description.cut = bytes.size() > kMaxDescriptionBytes;
    if (description.cut) {
        bytes.resize(kMaxDescriptionBytes);
        dropCutCharacter(bytes);
    }
    description.text = tidied(decodeText(bytes));
    if (description.text.empty()) {
        description.status = PictureDescription::Status::Empty;
        description.cut = false;
        return description;
    }
    if (description.cut) {
        description.text += "…";
    }
    description.status = PictureDescription::Status::Read;
    return description;
}

}  // namespace quiz
