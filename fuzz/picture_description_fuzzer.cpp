// Arbitrary bytes as the description file beside a picture, read as the trainer reads it. A
// file that is there is read or empty, never missing or unreadable; the text is UTF-8 with
// only "\n" and tabs for control characters and no blanks at either end, cut with "…" exactly
// when the file is past the limit, and never more than the limit's bytes could decode to. A
// tidy UTF-8 file reads as itself, and a description written back as UTF-8 within the limit
// reads the same.
// The first bytes also name a picture, whose description file must stay beside it.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "quiz/questions/picture_description.h"
#include "quiz/text/text_codec.h"

using quiz::fuzz::require;
using Status = quiz::PictureDescription::Status;
namespace fs = std::filesystem;

namespace {

const std::string_view kEllipsis = "…";

// One folder per process.
const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        auto path =
            fs::temp_directory_path() / ("testolet-fuzz-description-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void writeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    require(static_cast<bool>(out), "the scratch file is written");
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// A text as the reader leaves it: no control characters but line feeds and tabs, no blanks at
// either end, no byte-order mark (U+FEFF) anywhere.
bool isTidy(std::string_view text) {
    if (text.empty() || isBlank(text.front()) || isBlank(text.back()) ||
        text.find(quiz::kUtf8Bom) != std::string_view::npos) {
        return false;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

std::size_t characters(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        count += quiz::isUtf8Continuation(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return count;
}

quiz::PictureDescription read(const fs::path& picture) {
    quiz::PictureDescription description = quiz::readPictureDescription(picture);
    require(description.file == quiz::pictureDescriptionPath(picture),
            "the file looked for is the picture's description file");
    require(description.status == Status::Read || description.status == Status::Empty,
            "a description file that is there is read");
    return description;
}

void checkDescription(std::string_view bytes) {
    const fs::path picture = scratchFolder() / "q01.png";
    const fs::path file = scratchFolder() / "q01.txt";
    writeFile(file, bytes);
    const quiz::PictureDescription description = read(picture);
    const std::string& text = description.text;
    if (description.status == Status::Empty) {
        require(text.empty() && !description.cut, "an empty description has no text");
        return;
    }
    const bool longer = bytes.size() > quiz::kMaxDescriptionBytes;
    require(description.cut == longer, "a description is cut exactly when the file is longer");
    require(quiz::isValidUtf8(text), "a description is UTF-8", text);
    std::string_view body = text;
    if (description.cut) {
        require(body.ends_with(kEllipsis), "a cut description ends in an ellipsis", text);
        body.remove_suffix(kEllipsis.size());
    }
    require(isTidy(body), "a description is tidy", text);
    // Windows-1251 decodes a byte to at most three bytes of UTF-8, and UTF-8 stays as it is.
    require(body.size() <= 3 * std::min(bytes.size(), quiz::kMaxDescriptionBytes),
            "a description is no longer than its bytes decode to", text);
    require(characters(body) <= std::min(bytes.size(), quiz::kMaxDescriptionBytes),
            "a description has no more characters than the file has bytes", text);
    if (!longer && quiz::isValidUtf8(bytes) && isTidy(bytes)) {
        require(text == bytes, "a tidy UTF-8 description reads as it is", text);
    }
    if (!description.cut && text.size() <= quiz::kMaxDescriptionBytes) {
        // What the reader gives, written back as UTF-8, reads the same: a teacher's editor
        // that saves the shown text changes nothing (as long as its UTF-8 is within the limit:
        // Windows-1251 takes a byte for a letter, UTF-8 two or three).
        writeFile(file, text);
        const quiz::PictureDescription again = read(picture);
        require(again.status == Status::Read && again.text == text,
                "a description written back reads the same", again.text);
    }
}

// Names of up to 200 bytes with no zero byte, as a question file could give them.
void checkDescriptionPath(std::string_view bytes) {
    const std::string_view name = bytes.substr(0, std::min<std::size_t>(bytes.find('\0'), 200));
    const fs::path picture(std::string{name});
    const fs::path description = quiz::pictureDescriptionPath(picture);
    require(description.parent_path() == picture.parent_path(),
            "a description is in the picture's folder", name);
    require(description.filename().string().ends_with(".txt"), "a description is a .txt file",
            name);
    if (picture.has_filename() && picture.has_extension()) {
        require(description.stem() == picture.stem(), "a description has the picture's base name",
                name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkDescription(bytes);
    checkDescriptionPath(bytes);
    return 0;
}
