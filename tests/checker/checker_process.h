#pragma once

#include <filesystem>
#include <string>

// Runs the built testolet-check as a teacher runs it from a terminal, under a guard that kills
// it after 60 s, far past the milliseconds a run takes.
namespace testolet::testing {

// What a run gave: its exit code (124 when the guard killed it) and what it wrote.
struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together, or as Streams says
};

enum class Streams { Both, ErrorOnly };

// Runs testolet-check with args, a shell command line's words, in folder when one is given.
ProgramRun runChecker(const std::string& args, const std::filesystem::path& folder = {},
                      Streams streams = Streams::Both);

// What a run gave on each of its streams.
struct SeparateRun {
    int exitCode = -1;  // 124: killed by the guard
    std::string out;
    std::string err;
};

// Runs testolet-check with args, its streams kept apart in files of the folder scratch.
SeparateRun runCheckerApart(const std::string& args, const std::filesystem::path& scratch);

// A path as one word of a shell command line.
std::string quoted(const std::filesystem::path& path);

}  // namespace testolet::testing
