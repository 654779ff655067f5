/*
 * Turns an error number into a Russian phrase without capital or full stop, ready to be set into a
 * longer sentence. The number is either an errno value or one of the k… codes, which share a
 * single switch and so must differ from each other and from every errno listed. The access
 * argument changes the wording only for refused permission and for a missing path. Two small
 * helpers word the lack of memory and a byte count.
 */
#include "quiz/storage/system_error_text.h"

#include <cerrno>

namespace quiz {

std::string systemErrorText(int error, FileAccess access) {
    const bool reading = access == FileAccess::Read;
    switch (error) {
        case 0:
            return "ошибки нет";
        case kFifoInPlace:
            return "это не обычный файл, а канал (FIFO)";
        case kDeviceInPlace:
            return "это не обычный файл, а устройство";
        case kSocketInPlace:
            return "это не обычный файл, а сокет";
        case kOtherInPlace:
            return "это не обычный файл";
        case kLinkOutOfFolder:
            return "это символическая ссылка, которая ведёт за пределы папки";
        case kOverLimit:
        // The system's own size error shares the wording of kOverLimit; neither text names the
        // limit, because only the number arrives here.
        case EFBIG:
            return "файл слишком велик";
        case EACCES:
        case EPERM:
            return reading ? "нет права на чтение" : "нет права на запись";
        case EROFS:
            return "нет права на запись: диск открыт только для чтения";
        case ENOSPC:
#ifdef EDQUOT  // a quota of the user, unknown to Windows
        case EDQUOT:
#endif
            return "на диске нет места";
        case EISDIR:
            return "на месте файла находится папка";
        case ENOENT:
            // When writing, a missing path is reported as a missing folder, not a missing file.
            return reading ? "файл не найден" : "папка не найдена";
        case ENOTDIR:
            return "папка не найдена: на месте папки находится файл";
        case ENXIO:
        case ENODEV:
            return "это не обычный файл, а канал или устройство, которое никто не обслуживает";
        case ELOOP:
            return "символические ссылки на пути к файлу ведут по кругу или это ссылка, по "
                   "которой нельзя пройти";
        case EXDEV:
            return "файл нельзя перенести на другой диск";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case EEXIST:
            return "файл с таким именем уже есть";
        case ENOTEMPTY:
            return "папка не пуста";
        case EBUSY:
        case ETXTBSY:
            return "файл занят другой программой";
        case EAGAIN:
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
        // Compiled only where the two values differ, since a switch with two equal case labels
        // does not compile; EOPNOTSUPP below is guarded for the same reason.
        case EWOULDBLOCK:
#endif
            return "файл временно занят";
        case EINTR:
            return "операция прервана";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case EMLINK:
            return "у файла слишком много имён (жёстких ссылок)";
        case ENOMEM:
            return outOfMemoryText();
        case EIO:
            return "ошибка ввода-вывода: диск или сетевая папка не отвечает";
#ifdef ETIMEDOUT
        case ETIMEDOUT:
            return "сетевая папка не ответила вовремя";
#endif
#ifdef ESTALE
        case ESTALE:
#endif
#ifdef ENOTCONN
        case ENOTCONN:
#endif
#ifdef ECONNABORTED
        case ECONNABORTED:
#endif
#ifdef ENETDOWN
        case ENETDOWN:
#endif
#ifdef EHOSTUNREACH
        case EHOSTUNREACH:
#endif
            return "сетевая папка недоступна";
        case ENOTSUP:
#if defined(EOPNOTSUPP) && EOPNOTSUPP != ENOTSUP
        case EOPNOTSUPP:
#endif
        case ENOSYS:
            return "файловая система не поддерживает эту операцию";
        case EINVAL:
            return "система не приняла операцию с этим файлом";
        case EBADF:
            return "файл закрыт раньше времени";
        default:
            // Keeps the number in the text, so an unlisted error can still be looked up.
            return "системная ошибка номер " + std::to_string(error);
    }
}

std::string outOfMemoryText() {
    return "не хватает памяти";
}

// Uses a larger unit only when the count divides evenly, so the text is always exact: 1048576
// gives "1 МиБ", 1572864 gives "1536 КиБ" and 1536 stays "1536 байт".
std::string byteCountText(std::uint64_t bytes) {
    // The lower bound matters for 0, which divides evenly by everything and would otherwise read
    // "0 МиБ".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " МиБ";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return std::to_string(bytes >> 10) + " КиБ";
    }
    return std::to_string(bytes) + " байт";
}

}  // namespace quiz
