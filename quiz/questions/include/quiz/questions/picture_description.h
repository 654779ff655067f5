#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace quiz {

// A question's picture may come with a text that describes it for a pupil who cannot see it:
// a text file beside the picture with the picture's base name and ".txt" ("рис/q01.png" →
// "рис/q01.txt"). The trainer hands it to the screen reader while the question is shown.
std::filesystem::path pictureDescriptionPath(const std::filesystem::path& picture);

// Longer description files are read up to this many bytes; a screen reader reads the rest to
// nobody's profit, and a stray large file must not stall the window.
inline constexpr std::size_t kMaxDescriptionBytes = 8192;

struct PictureDescription {
    enum class Status {
        Missing,     // no file beside the picture
        Empty,       // a file with nothing but blanks in it
        Read,        // text holds the description
        Unreadable,  // a folder in its place or no read access; text holds the reason
    };
    Status status = Status::Missing;
    std::filesystem::path file;  // the description file looked for
    // Read: UTF-8, line ends as "\n", other control characters as blanks, no blanks at either
    // end. Unreadable: why, in Russian.
    std::string text;
    bool cut = false;  // Read: the file is longer than kMaxDescriptionBytes; text ends in "…"
};

// Reads the description of the picture file. UTF-8 (with or without a byte-order mark) is read
// as such and any other bytes as Windows-1251, as in the question file.
PictureDescription readPictureDescription(const std::filesystem::path& picture);

}  // namespace quiz
