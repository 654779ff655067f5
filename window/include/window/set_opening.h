#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "window/demo_set.h"
#include "window/remembered_set.h"
#include "window/start_prompt.h"
#include "window/trainer_window.h"

namespace testolet {

// Where the trainer looks for its set when it starts.
struct StartPlaces {
    std::optional<std::filesystem::path> argument;  // the folder given on the command line
    std::filesystem::path current;                  // the working folder
};

// Opens the window on the first set that loads: the folder given, else the current folder when
// it holds the question file, else the remembered folder; when that one fails or there is none,
// the start dialog shows why and offers a folder, the demo set or the exit, again after every
// folder that fails. The folder of the set that opened is remembered. Returns no window when the
// user leaves the start dialog.
std::unique_ptr<TrainerWindow> openFirstSet(const StartPlaces& places, StartPrompt& prompt,
                                            RememberedSet& remembered, const DemoSet& demo);

}  // namespace testolet
