/*
 * Replaces the user, the clock and the working folder in tests with objects whose behaviour the
 * test controls. A test fills in the answers and time values beforehand, hands the objects to the
 * code under test, and afterwards inspects the recorded dialogs or the bytes left on disk. Files
 * live in a folder tied to the lifetime of its object, so that object must outlast whatever uses
 * its path.
 */
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quiz/clock.h"
#include "quiz/dialogs.h"

namespace quiz::testing {

struct ShownMessage {
    std::string prompt;
    MessageIcon icon;
    std::string title;
};

struct AskedText {
    std::string prompt;
    std::string title;
    std::string defaultText;
};

// Answers the count prompt from a script and records everything shown.
class ScriptedDialogs : public Dialogs {
  public:
    // Taken from the front, one per prompt. The answer "<default>" gives back the default text
    // offered by that prompt.
    std::deque<std::string> answers;
    std::vector<ShownMessage> messages;
    std::vector<AskedText> asked;

    void showMessage(const std::string& prompt, MessageIcon icon,
                     const std::string& title) override {
        messages.push_back({prompt, icon, title});
    }
    std::string askText(const std::string& prompt, const std::string& title,
                        const std::string& defaultText) override {
        // Recorded before the script is checked, so the prompt that ran out of answers can still
        // be inspected.
        asked.push_back({prompt, title, defaultText});
        if (answers.empty()) {
            ADD_FAILURE() << "the count prompt was asked more often than scripted";
            // Throwing breaks off a caller that would ask again after an unsuitable answer; any
            // returned text could keep it looping.
            throw std::runtime_error("no scripted answer left");
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer == "<default>" ? defaultText : answer;
    }
};

// A clock that stands still, the worst case for reseeding from it.
class FixedClock : public Clock {
  public:
    float seconds = 33907.25f;
    std::string date = "19.12.2024";
    std::string time = "9:05:07";

    float secondsSinceMidnight() override { return seconds; }
    std::string dateText() override { return date; }
    std::string timeText() override { return time; }
};

// A fresh folder for each test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() /
                ("testolet-" + std::to_string(device()) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken away the owner's rights to the folder, and without them it could
        // not be emptied. Both calls report errors through the code argument, since an exception
        // leaving a destructor would end the program.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the original still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        const auto file = path_ / name;
        // Binary mode keeps "\r\n" as given. The temporary stream closes at the end of this
        // statement, so the bytes are written out before the path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path path_;
};

// Whether the process can ignore file permissions (root), which some fault tests need.
inline bool permissionsAreEnforced(const TempFolder& folder) {
    const auto probe = folder.write("probe", "x");
    std::filesystem::permissions(probe, std::filesystem::perms::owner_read);
    // True when the read-only probe cannot be opened for appending; a process that ignores
    // permissions opens it and gets false.
    const bool enforced = !std::ofstream(probe, std::ios::app);
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    std::filesystem::remove(probe);
    return enforced;
}

}  // namespace quiz::testing
