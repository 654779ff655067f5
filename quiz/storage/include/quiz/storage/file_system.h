#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "quiz/storage/system_error_text.h"

namespace quiz {

// The file operations of the results journal, with the durability it needs: data flushed to
// the disk before a call returns, renames and new names made lasting. Each returns 0 or an
// errno value (a form for another system maps its errors to them). One form per system:
// file_system_<system>.cpp.

struct FileState {
    bool exists = false;
    bool folder = false;
    bool regular = false;  // not a folder, a device or the like
    unsigned permissions = 0;
    unsigned long names = 1;  // hard links to the same file
    std::uint64_t device = 0;
    std::uint64_t number = 0;  // the file's number on its device
};

// Follows a symbolic link to what it names.
FileState fileState(const std::filesystem::path& path);
// Whether two states are of one file under two names.
bool sameFile(const FileState& a, const FileState& b);

// What a reader does with a file longer than its cap.
enum class PastCap {
    Refuse,  // kOverLimit, nothing read
    Cut,     // the first cap bytes
};

// The content of a regular file, at most cap bytes; ENOENT when there is none, EISDIR for a
// folder, kFifoInPlace, kDeviceInPlace, kSocketInPlace or kOtherInPlace for anything else that
// is not a regular file. Opening never blocks (a FIFO without a writer, a device).
int readRegularFile(const std::filesystem::path& path, std::string& bytes, std::uint64_t cap,
                    PastCap past = PastCap::Refuse);

// The first and the last bytes of a regular file, each at most count; head holds the whole
// file when it has no more than 2 × count bytes, and tail is then empty.
struct FileEnds {
    std::string head;
    std::string tail;
    std::uint64_t size = 0;
};
int readFileEnds(const std::filesystem::path& path, std::size_t count, FileEnds& ends);

// The start of a file that only this program writes (a lock file), at most cap bytes, never
// through a symbolic link: a link gives ELOOP, anything but a regular file what readRegularFile
// names.
int readOwnFile(const std::filesystem::path& path, std::string& bytes, std::size_t cap);

// 0 for a regular file or none, else the value readRegularFile gives for what stands there.
int regularOrMissing(const std::filesystem::path& path);

// 0 when path, followed through every symbolic link, stays inside folder; kLinkOutOfFolder
// when a link leads out; ELOOP for a link loop. A name not there yet counts as inside.
int staysInside(const std::filesystem::path& path, const std::filesystem::path& folder);
// Adds bytes at the end in one write and flushes them; anything but a regular file in its place
// is refused as readRegularFile names it, before a byte is written. On failure the file is cut back
// to what it held, and removed when this call created it.
int appendDurably(const std::filesystem::path& path, const std::string& bytes);
// A new file holding exactly bytes, flushed; EEXIST when the name is taken.
int writeNewFile(const std::filesystem::path& path, const std::string& bytes);
// The file cut to nothing and given bytes (a device: bytes written to it).
int rewriteInPlace(const std::filesystem::path& path, const std::string& bytes);
// Whether the file may be opened for writing.
int checkWritable(const std::filesystem::path& path);
// EEXIST when something of that name is there.
int makeFolder(const std::filesystem::path& path);
int makeHardLink(const std::filesystem::path& existing, const std::filesystem::path& newName);
// Replaces what to names, at once.
int renameOver(const std::filesystem::path& from, const std::filesystem::path& to);
int removeFile(const std::filesystem::path& path);
int setPermissions(const std::filesystem::path& path, unsigned permissions);
// Makes a rename or a new file in folder durable; file systems that cannot are left as they are.
void flushFolder(const std::filesystem::path& folder);

// What an error value of a write means, in Russian: "нет права на запись", "на диске нет места"
// (systemErrorText).
std::string reasonOf(int error);
// A word unique to this process and moment, for names of temporary files.
std::string uniqueWord();

}  // namespace quiz
