#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "quiz/storage/file_limits.h"
#include "quiz/text/quoted.h"

namespace quiz {

// The whole content of a regular file of at most cap bytes. Throws QuizError FileNotFound when
// it does not exist and FileUnreadable when it cannot be read: a folder, a FIFO, a device or a
// socket in its place, a symbolic link out of its folder, no access, longer than cap;
// displayName names it. Opening never blocks.
std::string readFileBytes(const std::filesystem::path& path, const std::string& displayName,
                          std::uint64_t cap = kMaxJournalBytes);

// Whether a file named by a set may be opened by a reader outside the core (a picture for the
// window's image loader): empty when it is a regular file or missing, else the reason in
// Russian ("это не обычный файл, а канал (FIFO)").
std::string notRegularFileReason(const std::filesystem::path& path);

}  // namespace quiz
