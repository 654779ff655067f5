/*
 * Ties a uniquely named folder to an object's lifetime: the constructor creates it, the destructor
 * deletes its tree.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace bench {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, as a destructor must.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
