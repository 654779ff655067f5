#pragma once

#include <filesystem>
#include <string>

namespace testolet::testing {

// What a run of testolet-check gave: its exit code and its standard output and error together.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Runs the built testolet-check with args, a shell command line's words.
ProgramRun runChecker(const std::string& args);

// A path as one word of a shell command line.
std::string quoted(const std::filesystem::path& path);

}  // namespace testolet::testing
