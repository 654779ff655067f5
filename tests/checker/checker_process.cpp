/*
 * Builds shell command lines that run the checker under a time guard and returns its output and
 * exit code. Both ways of running share the guarded command and the decoding of the shell's
 * status. One collects output through a pipe; the other sends each stream to its own file and
 * reads both back once the shell has returned.
 */
#include "checker_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testolet::testing {
namespace {

// The program under its guard, with args.
std::string guarded(const std::string& args) {
    return "timeout -s KILL 60 " + quoted(TESTOLET_CHECK_PROGRAM) + " " + args;
}

// The exit code from a shell's status; the shell reports the guard's kill as 137.
int exitCodeOf(int status) {
    if (!WIFEXITED(status)) {
        return -1;
    }
    // 137 is 128 plus signal 9; it becomes 124, the code `timeout` gives when it stops a program
    // with its default signal.
    return WEXITSTATUS(status) == 137 ? 124 : WEXITSTATUS(status);
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

ProgramRun runChecker(const std::string& args, const std::filesystem::path& folder,
                      Streams streams) {
    // Redirections apply from left to right: standard error takes over the pipe before standard
    // output is discarded. The opposite order would discard both.
    std::string command = guarded(args) + (streams == Streams::Both ? " 2>&1" : " 2>&1 >/dev/null");
    if (!folder.empty()) {
        command = "cd " + quoted(folder) + " && " + command;
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return {};
    }
    ProgramRun run;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, got);
    }
    run.exitCode = exitCodeOf(pclose(pipe));
    return run;
}

SeparateRun runCheckerApart(const std::string& args, const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "out";
    const std::filesystem::path err = scratch / "err";
    const std::string command = guarded(args) + " >" + quoted(out) + " 2>" + quoted(err);
    SeparateRun run;
    run.exitCode = exitCodeOf(std::system(command.c_str()));
    run.out = readAll(out);
    run.err = readAll(err);
    return run;
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace testolet::testing
