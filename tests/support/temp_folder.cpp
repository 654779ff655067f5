/*
 * Gives a test a folder of its own under the system's temporary folder, with raw byte reads and
 * writes by name, and deletes it on destruction. The constructor fixes the path that the later
 * calls build on. A probe file written through the same object tells whether permissions bind this
 * process.
 */
#include "temp_folder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#include "quiz/text/file_path.h"

namespace testolet::testing {

namespace fs = std::filesystem;

// A new folder of a random name, made only if no other has it. Through pathOf, so that a
// Cyrillic prefix reaches Windows as it is.
TempFolder::TempFolder(const std::string& prefix) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%08x", static_cast<unsigned>(random()));
        const fs::path candidate = fs::temp_directory_path() / quiz::pathOf(prefix + suffix);
        std::error_code error;
        // A name already taken gives false with no error, so the loop draws another; a real error
        // stops at once.
        if (fs::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
        if (error) {
            throw std::runtime_error("cannot create a temporary folder " + quiz::textOf(candidate) +
                                     ": " + error.message());
        }
    }
    throw std::runtime_error("no free name for a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The owner's rights come back first, or the contents could not be deleted. Both calls take an
    // error_code because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

fs::path TempFolder::write(const std::string& name, const std::string& bytes) const {
    const fs::path file = quiz::pathIn(path_, name);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(quiz::pathIn(path_, name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool permissionsAreEnforced(const TempFolder& folder) {
    const fs::path probe = folder.write("probe", "x");
    fs::permissions(probe, fs::perms::owner_read);
    // Append mode asks for write access without emptying the file.
    const bool enforced = !std::ofstream(probe, std::ios::app);
    fs::permissions(probe, fs::perms::owner_all);
    fs::remove(probe);
    return enforced;
}

}  // namespace testolet::testing
