#pragma once

#include <filesystem>

namespace testolet {

// Opens the trainer's window on the question file of folder and runs the event loop until the
// window is closed; returns the process's exit status. A QApplication must exist. When the
// question file cannot be loaded, an error message is shown before any window, and the result
// is non-zero.
int startTrainer(const std::filesystem::path& folder);

}  // namespace testolet
