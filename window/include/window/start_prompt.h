#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace testolet {

// What the user picks in the start dialog.
enum class StartChoice { OpenFolder, DemoSet, Exit };

// The start dialog and its folder chooser, as the start-up talks to them: shown when there is no
// set to open, or the set failed to load.
class StartPrompt {
  public:
    virtual ~StartPrompt() = default;

    // Shows why no set is open (reason) and returns the user's choice; Escape and the close box
    // are Exit.
    virtual StartChoice ask(const std::string& reason) = 0;
    // A folder chosen by the user, starting at from; none when cancelled.
    virtual std::optional<std::filesystem::path> chooseFolder(
        const std::filesystem::path& from) = 0;
};

class StartDialog;

// The real start dialog and Qt's own folder chooser, in Russian. The one dialog comes back with
// each new reason, where it stood.
class StartDialogPrompt final : public StartPrompt {
  public:
    StartDialogPrompt();
    ~StartDialogPrompt() override;

    StartChoice ask(const std::string& reason) override;
    std::optional<std::filesystem::path> chooseFolder(const std::filesystem::path& from) override;

  private:
    std::unique_ptr<StartDialog> dialog_;
};

}  // namespace testolet
