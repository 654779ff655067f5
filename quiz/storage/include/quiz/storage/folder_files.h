#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quiz {

// Reads a file that a set folder holds or a teacher chose, at most cap bytes of it. Only a
// regular file is read: a FIFO, a device or a socket is refused without blocking. Throws
// QuizError FileNotFound or FileUnreadable with a Russian sentence naming displayName: not
// there, «… не обычный файл», a folder, no read access, larger than cap.
std::string readCappedFile(const std::filesystem::path& path, const std::string& displayName,
                           std::uintmax_t cap);

// One file of a set folder to write: its name relative to the folder (UTF-8), and its bytes.
struct FolderFile {
    std::string name;
    std::string bytes;
};

// Writes files into folder together. Each is written beside its place under a new name first,
// never through a link, and renamed into place only when all are written, so that a failure (no
// right to write, a full disk) leaves the folder as it was. A file that already holds the same
// bytes is left alone. Every file that is replaced is kept first, under its name, in
// «Прежние версии/<keptFolder>» of folder (keptFolder "20.12.2026 18-49-29"; another save in
// the same second gets " (2)" after it). Returns the folder of kept files relative to folder,
// empty when nothing was replaced. Throws QuizError FileNotWritable with a Russian sentence
// naming the file and why. The names are the caller's to check (nameOutsideFolder).
std::string replaceFolderFiles(const std::filesystem::path& folder,
                               const std::vector<FolderFile>& files, const std::string& keptFolder);

}  // namespace quiz
