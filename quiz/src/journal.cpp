#include "quiz/journal.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

#include "quiz/error.h"
#include "quiz/field_reader.h"
#include "quiz/text_codec.h"
#include "quiz/text_file.h"

namespace quiz {
namespace {

std::string reasonOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "нет права на запись";
        case EROFS:
            return "диск открыт только для чтения";
        case ENOSPC:
        case EDQUOT:
            return "на диске нет места";
        case EFBIG:
            return "файл журнала слишком велик";
        case EISDIR:
            return "на месте файла находится папка";
        case ENOENT:
        case ENOTDIR:
            return "папка не найдена";
        default:
            return std::generic_category().message(error);
    }
}

[[noreturn]] void failWrite(const std::filesystem::path& path, const std::string& reason) {
    throw QuizError(
        ErrorKind::JournalNotWritable,
        "Не удаётся записать журнал результатов " + inQuotes(path.string()) + ": " + reason + ".");
}

std::string entryBytes(const std::filesystem::path& path, const std::string& entry) {
    std::string text;
    text.reserve(entry.size() + 4);
    for (const char c : entry) {
        text += c;
        if (c == '"') {
            text += '"';  // read back as one quote
        }
    }
    const Windows1251Result encoded = encodeWindows1251(text);
    if (!encoded.ok()) {
        failWrite(path, "знак " + inQuotes(utf8Of(*encoded.unencodable)) +
                            " нельзя записать в кодировке Windows-1251");
    }
    return "\"" + encoded.bytes + "\"\r\n";
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes bytes through one handle; on failure the file is cut back to the size it had.
void writeBytes(const std::filesystem::path& path, const char* mode, const std::string& bytes) {
    std::error_code sizeError;
    const auto sizeBefore = std::filesystem::file_size(path, sizeError);
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), mode));
    if (!file) {
        failWrite(path, reasonOf(errno));
    }
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                         std::fflush(file.get()) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        // An append gives back what it added; a clearing has given up the old lines already,
        // and growing the file back would fill it with zero bytes.
        const bool appending = std::string_view(mode) == "ab";
        if (!sizeError || !appending) {
            std::error_code ignored;  // the write error is the one to report
            std::filesystem::resize_file(path, appending ? sizeBefore : 0, ignored);
        }
        failWrite(path, reasonOf(writeError != 0 ? writeError : EIO));
    }
}

// Whether the journal exists and its last byte ends no line.
bool lastLineIsOpen(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file || std::fseek(file.get(), -1, SEEK_END) != 0) {
        return false;
    }
    const int last = std::fgetc(file.get());
    return last != EOF && last != '\n' && last != '\r';
}

}  // namespace

void appendJournalEntry(const std::filesystem::path& path, const std::string& entry) {
    std::string bytes = entryBytes(path, entry);
    if (lastLineIsOpen(path)) {
        bytes.insert(0, "\r\n");  // a hand-edited last line stays a line of its own
    }
    writeBytes(path, "ab", bytes);
}

void clearJournalFile(const std::filesystem::path& path) {
    writeBytes(path, "wb", "\"\"\r\n");
}

std::vector<std::string> readJournalFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    FieldReader reader = FieldReader::openFile(path, path.string());
    std::vector<std::string> entries;
    while (!reader.atEnd()) {
        entries.push_back(reader.readAny().text);
    }
    return entries;
}

}  // namespace quiz
