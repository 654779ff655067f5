#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace quiz {

// The core's texts are UTF-8; the system's paths are not everywhere: on Windows a path holds
// UTF-16 and reads a plain std::string in the ANSI code page, which loses «Коды.txt». Every
// name that becomes a path, every path that becomes text, and every file the core opens goes
// through these functions.

// A UTF-8 name as a path. Throws QuizError FileNotFound when the system cannot take it
// (malformed UTF-8 on Windows).
std::filesystem::path pathOf(std::string_view utf8);

// folder / name, the name in UTF-8.
std::filesystem::path pathIn(const std::filesystem::path& folder, std::string_view utf8Name);

// A path as UTF-8 text, for messages and for comparing names. Never throws: a UTF-16 unit
// that is no character (a lone surrogate on Windows) becomes U+FFFD.
std::string textOf(const std::filesystem::path& path);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

enum class OpenMode {
    Read,      // binary, from the start
    Truncate,  // binary, written from empty, created when missing
    Append,    // binary, written at the end, created when missing
};

// Opens a binary file under one handle; null on failure, with errno telling why.
File openFile(const std::filesystem::path& path, OpenMode mode);

}  // namespace quiz
