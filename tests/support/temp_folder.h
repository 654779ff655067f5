#pragma once

#include <filesystem>
#include <string>

namespace testolet::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end
// (even when a test took away its permissions).
class TempFolder {
  public:
    // The Cyrillic name by default makes every test hand the system a name beyond ASCII, as a
    // pupil's folder does.
    explicit TempFolder(const std::string& prefix = "Тестолёт");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes bytes as they are into the file name of the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;
    // The bytes of the file name of the folder; empty when it cannot be read.
    std::string read(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

// Whether file permissions hold for this process; they do not for root, which some fault
// tests need to know.
bool permissionsAreEnforced(const TempFolder& folder);

}  // namespace testolet::testing
