// The parts of the journal's file layer that every system shares.
#include <algorithm>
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

#include "quiz/storage/file_system.h"

namespace quiz {

std::string reasonOf(int error) {
    return systemErrorText(error, FileAccess::Write);
}

int staysInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The chain of links followed by hand: a link to a name not there yet still leads somewhere.
    fs::path target = path;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, error)); ++hops) {
        if (hops == 40) {
            return ELOOP;
        }
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            return 0;  // gone in between: what opens it next says what is there
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    if (target == path) {
        return 0;
    }
    target = fs::weakly_canonical(target, error);
    if (error) {
        return error == std::errc::too_many_symbolic_link_levels ? ELOOP : 0;
    }
    const fs::path home = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, error);
    if (error) {
        return 0;
    }
    const auto [homeEnd, targetAt] =
        std::mismatch(home.begin(), home.end(), target.begin(), target.end());
    return homeEnd == home.end() && targetAt != target.end() ? 0 : kLinkOutOfFolder;
}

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
