// The parts of the journal's file layer that every system shares.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "file_system.h"

namespace quiz {

std::string reasonOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "нет права на запись";
        case EROFS:
            return "диск открыт только для чтения";
        case ENOSPC:
#ifdef EDQUOT  // a quota of the user, unknown to Windows
        case EDQUOT:
#endif
            return "на диске нет места";
        case EFBIG:
            return "файл слишком велик";
        case EISDIR:
            return "на месте файла находится папка";
        case ENOENT:
        // A file standing where a folder should be gets this text too; archiveFailure in the
        // journal code handles ENOTDIR itself before asking here.
        case ENOTDIR:
            return "папка не найдена";
        default:
            return std::generic_category().message(error);
    }
}

// Each part covers another case: the process number tells running programs apart, the random seed
// tells computers sharing a folder apart, and the counter tells two calls in the same clock tick
// apart. The counter is atomic, so threads get different values.
std::string uniqueWord() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
#ifdef _WIN32
    const long process = _getpid();
#else
    const long process = ::getpid();
#endif
    return std::to_string(process) + "-" + std::to_string(seed) + "-" + std::to_string(ticks) +
           "-" + std::to_string(counter++);
}

}  // namespace quiz
