// Every system error a file operation meets reads as Russian words, never as the system's
// English text; a read and a write tell a missing permission apart.
#include "quiz/storage/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace quiz {
namespace {

struct ErrorCase {
    int error;
    FileAccess access;
    std::string text;
};

TEST(SystemErrorText, NamesEachErrorInRussian) {
    const std::vector<ErrorCase> cases = {
        {EACCES, FileAccess::Write, "нет права на запись"},
        {EACCES, FileAccess::Read, "нет права на чтение"},
        {EPERM, FileAccess::Write, "нет права на запись"},
        // A read-only folder or disk is a missing permission, not a full disk.
        {EROFS, FileAccess::Write, "нет права на запись: диск открыт только для чтения"},
        {ENOSPC, FileAccess::Write, "на диске нет места"},
#ifdef EDQUOT
        {EDQUOT, FileAccess::Write, "на диске нет места"},
#endif
        {EFBIG, FileAccess::Write, "файл слишком велик"},
        {EISDIR, FileAccess::Read, "на месте файла находится папка"},
        {ENOENT, FileAccess::Read, "файл не найден"},
        {ENOENT, FileAccess::Write, "папка не найдена"},
        {ENXIO, FileAccess::Write,
         "это не обычный файл, а канал или устройство, которое никто не обслуживает"},
        {ELOOP, FileAccess::Read,
         "символические ссылки на пути к файлу ведут по кругу или это ссылка, по которой "
         "нельзя пройти"},
        {EXDEV, FileAccess::Write, "файл нельзя перенести на другой диск"},
        {EIO, FileAccess::Read, "ошибка ввода-вывода: диск или сетевая папка не отвечает"},
        {ENOMEM, FileAccess::Read, "не хватает памяти"},
        {kFifoInPlace, FileAccess::Read, "это не обычный файл, а канал (FIFO)"},
        {kDeviceInPlace, FileAccess::Write, "это не обычный файл, а устройство"},
        {kSocketInPlace, FileAccess::Read, "это не обычный файл, а сокет"},
        {kLinkOutOfFolder, FileAccess::Read,
         "это символическая ссылка, которая ведёт за пределы папки"},
        {99999, FileAccess::Read, "системная ошибка номер 99999"},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(systemErrorText(c.error, c.access), c.text) << c.error;
    }
}

// Whatever the system may give: a Russian text with no Latin letter in it.
TEST(SystemErrorText, NeverFallsBackToTheSystemsEnglishText) {
    for (int error = 1; error < 200; ++error) {
        for (const FileAccess access : {FileAccess::Read, FileAccess::Write}) {
            const std::string text = systemErrorText(error, access);
            EXPECT_NE(text, std::strerror(error)) << error;
            for (const char c : text) {
                EXPECT_FALSE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                    << error << ": " << text;
            }
        }
    }
}

TEST(SystemErrorText, NamesCapsInBinaryUnits) {
    EXPECT_EQ(byteCountText(std::uint64_t{1} << 20), "1 МиБ");
    EXPECT_EQ(byteCountText(std::uint64_t{256} << 20), "256 МиБ");
    EXPECT_EQ(byteCountText(4096), "4 КиБ");
    EXPECT_EQ(byteCountText(1000), "1000 байт");
}

}  // namespace
}  // namespace quiz
