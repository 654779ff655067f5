/*
 * Reads a whole file into memory and turns each error code into a QuizError whose Russian sentence
 * names the file by displayName, not by its path. A second function gives the reason in words
 * instead of throwing.
 */
#include "quiz/storage/text_file.h"

#include <cerrno>

#include "quiz/storage/file_system.h"
#include "quiz/storage/system_error_text.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace quiz {

std::string readFileBytes(const std::filesystem::path& path, const std::string& displayName,
                          std::uint64_t cap) {
    // The location check comes first; if it fails, nothing is read and its code goes through the
    // same switch as a read error.
    int error = staysInside(path, path.parent_path());
    std::string bytes;
    if (error == 0) {
        error = readRegularFile(path, bytes, cap);
    }
    switch (error) {
        case 0:
            return bytes;
        case ENOENT:
            throw QuizError(ErrorKind::FileNotFound,
                            "Не найден файл " + inQuotes(displayName) + ".");
        case EISDIR:
            throw QuizError(ErrorKind::FileUnreadable, "Не удаётся прочитать файл " +
                                                           inQuotes(displayName) +
                                                           ": на его месте находится папка.");
        // Handled apart from the default because only here is cap known, so the message can state
        // the limit.
        case kOverLimit:
            throw QuizError(ErrorKind::FileUnreadable,
                            "Не удаётся прочитать файл " + inQuotes(displayName) + ": он больше " +
                                byteCountText(cap) + ", а больше программа не читает.");
        default:
            throw QuizError(ErrorKind::FileUnreadable,
                            "Не удаётся прочитать файл " + inQuotes(displayName) + ": " +
                                systemErrorText(error, FileAccess::Read) + ".");
    }
}

std::string notRegularFileReason(const std::filesystem::path& path) {
    const int error = regularOrMissing(path);
    // Code 0 must be caught here, as systemErrorText has a non-empty phrase for it too.
    return error == 0 ? std::string() : systemErrorText(error, FileAccess::Read);
}

}  // namespace quiz
