/*
 * Reads a whole file into memory as raw bytes and reports failures as QuizError, with Russian
 * sentences that show displayName instead of the path. A missing file and a folder are ruled out
 * before opening, so each gets its own message.
 */
#include "quiz/text_file.h"

#include <system_error>

#include "quiz/error.h"
#include "quiz/file_path.h"

namespace quiz {

std::string inQuotes(const std::string& name) {
    return "«" + name + "»";
}

std::string readFileBytes(const std::filesystem::path& path, const std::string& displayName) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        throw QuizError(ErrorKind::FileNotFound, "Не найден файл " + inQuotes(displayName) + ".");
    }
    if (std::filesystem::is_directory(status)) {
        throw QuizError(ErrorKind::FileUnreadable, "Не удаётся прочитать файл " +
                                                       inQuotes(displayName) +
                                                       ": на его месте находится папка.");
    }
    const File in = openFile(path, OpenMode::Read);
    if (!in) {
        throw QuizError(
            ErrorKind::FileUnreadable,
            "Не удаётся открыть файл " + inQuotes(displayName) + ": нет права на чтение.");
    }
    std::string bytes;
    // The size only saves reallocations: if it is unavailable or the file grows meanwhile, the
    // loop still reads to the end.
    if (const auto size = std::filesystem::file_size(path, error); !error) {
        bytes.reserve(size);
    }
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
        bytes.append(chunk, got);
    }
    // fread returns 0 both at the end and on failure; without this test a partly read file would
    // pass for a complete one.
    if (std::ferror(in.get()) != 0) {
        throw QuizError(ErrorKind::FileUnreadable,
                        "Ошибка при чтении файла " + inQuotes(displayName) + ".");
    }
    return bytes;
}

}  // namespace quiz
