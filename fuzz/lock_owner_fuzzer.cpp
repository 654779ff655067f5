// Arbitrary bytes as the owner named in the journal's lock file: taking the lock returns, with
// the lock or with a reason; a lock taken names this process and goes when released; a lock
// not taken is left as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "quiz/storage/file_lock.h"

using quiz::fuzz::require;
namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A folder of its own for the run, removed at its end.
struct LockFolder {
    LockFolder() {
        std::string name = (fs::temp_directory_path() / "testolet-fuzz-lock-XXXXXX").string();
        require(::mkdtemp(name.data()) != nullptr, "a folder for the lock");
        path = name;
    }
    ~LockFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& folder() {
    static const LockFolder made;
    return made.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string owner(reinterpret_cast<const char*>(data), size);
    const fs::path guarded = folder() / "Результаты.txt";
    const fs::path lockFile = quiz::FileLock::lockFileOf(guarded);
    std::ofstream(lockFile, std::ios::binary) << owner;
    std::string reason;
    // Every owner that cannot be looked at is stale at once; a live one is waited for 20 ms.
    auto lock = quiz::FileLock::take(
        guarded, {std::chrono::milliseconds(20), std::chrono::milliseconds(0)}, reason);
    if (lock) {
        require(contentOf(lockFile).starts_with("host "), "a lock taken names its owner");
        lock.reset();
        require(!fs::exists(lockFile), "a lock released is gone");
    } else {
        require(!reason.empty(), "a lock not taken says why");
        require(contentOf(lockFile) == owner, "a lock not taken is left as it was", owner);
        fs::remove(lockFile);
    }
    for (const auto& item : fs::directory_iterator(folder())) {
        quiz::fuzz::fail("nothing is left beside the journal", item.path().filename().string());
    }
    return 0;
}
