#pragma once

#include <filesystem>
#include <optional>

class QSettings;

namespace testolet {

// The folder of the last set that opened, kept in the user's settings between runs.
class RememberedSet {
  public:
    explicit RememberedSet(QSettings& settings);

    std::optional<std::filesystem::path> folder() const;
    // Writes the folder at once, when it is not the one kept already; a settings file that
    // cannot be written is reported on stderr (the trainer works on without it).
    void remember(const std::filesystem::path& folder);

  private:
    QSettings& settings_;
};

}  // namespace testolet
