#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testolet::bench {

// What one whole run of a program cost.
struct ProcessRun {
    double firstFrameMs = 0;  // from just before the spawn to the "first-frame-ns" line
    double wholeMs = 0;       // from just before the spawn to its exit
    double peakResidentMiB = 0;
};

// Starts program in folder with QT_QPA_PLATFORM=offscreen, waits for its exit and measures it;
// its output is kept and shown only when it fails.
// Gives nothing (and says why on standard error) when it fails or prints no first frame.
std::optional<ProcessRun> runOnce(const std::filesystem::path& program,
                                  const std::filesystem::path& folder);

}  // namespace testolet::bench
