#include "quiz/text_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "quiz/error.h"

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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw QuizError(
            ErrorKind::FileUnreadable,
            "Не удаётся открыть файл " + inQuotes(displayName) + ": нет права на чтение.");
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        throw QuizError(ErrorKind::FileUnreadable,
                        "Ошибка при чтении файла " + inQuotes(displayName) + ".");
    }
    return bytes;
}

}  // namespace quiz
