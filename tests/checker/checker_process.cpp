#include "checker_process.h"

#include <sys/wait.h>

#include <cstdio>

namespace testolet::testing {

ProgramRun runChecker(const std::string& args) {
    const std::string command = "'" + std::string(TESTOLET_CHECK_PROGRAM) + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run;
    char buffer[4096];
    std::size_t got = 0;
    while (pipe != nullptr && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, got);
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace testolet::testing
