#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>

namespace testolet::testing {

// What a pupil can put in place of a file of a set folder (POSIX only).
enum class SpecialFile {
    Fifo,
    LinkToDevZero,
    LinkToDevNull,
    Device,  // a character device made in the folder (/dev/zero's numbers)
    Socket,
    Folder,
    DanglingLink,     // to a name that is not there, outside the folder
    LinkOut,          // to the file "secret.txt" of the victim folder
    LinkToFolderOut,  // to the victim folder itself
    LinkLoop,         // to a link back to it
    HardLink,         // to the victim's "secret.txt"
    Sparse,           // 2 GiB of nothing
};

inline constexpr std::array<SpecialFile, 12> kSpecialFiles = {
    SpecialFile::Fifo,         SpecialFile::LinkToDevZero, SpecialFile::LinkToDevNull,
    SpecialFile::Device,       SpecialFile::Socket,        SpecialFile::Folder,
    SpecialFile::DanglingLink, SpecialFile::LinkOut,       SpecialFile::LinkToFolderOut,
    SpecialFile::LinkLoop,     SpecialFile::HardLink,      SpecialFile::Sparse};

std::string labelOf(SpecialFile special);

// Makes special at path; victim is a folder outside the set holding "secret.txt". Returns what
// went wrong, empty when it was made.
std::string makeSpecialFile(SpecialFile special, const std::filesystem::path& path,
                            const std::filesystem::path& victim);

// Every name under folder with its type and, for a regular file under 1 MiB, its bytes (a link:
// where it leads; a larger file: its size), to tell whether anything there changed.
std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& folder);

}  // namespace testolet::testing
