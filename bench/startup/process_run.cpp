/*
 * Runs a program as a child process and turns its printed stamp, its exit and its resource usage
 * into one ProcessRun. The child's output is read to the end before the child is waited for: were
 * it the other way round, a child that filled the pipe would block on writing while the parent
 * blocked on waiting.
 */
#include "process_run.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>

#include "monotonic_clock.h"

extern char** environ;

namespace testolet::bench {
namespace {

bool startsWith(const char* entry, const char* prefix) {
    return std::strncmp(entry, prefix, std::strlen(prefix)) == 0;
}

// Offscreen, and the trainer's remembered last set is kept in the folder it runs in, not in the
// user's settings.
std::vector<std::string> benchEnvironment(const std::filesystem::path& folder) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The inherited values are left out, not just followed by new ones: with a name listed
        // twice, which one the child finds is not settled.
        if (!startsWith(*entry, "QT_QPA_PLATFORM=") && !startsWith(*entry, "XDG_CONFIG_HOME=")) {
            entries.emplace_back(*entry);
        }
    }
    entries.emplace_back("QT_QPA_PLATFORM=offscreen");
    // Absolute, because the child starts in folder: a relative "demo/.config" would be looked up
    // there as demo/demo/.config.
    entries.emplace_back("XDG_CONFIG_HOME=" +
                         std::filesystem::absolute(folder / ".config").string());
    return entries;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    // The end comes only when every write end is closed, the parent's own included, so runOnce
    // closes that one before calling this.
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

std::optional<long long> firstFrameStamp(const std::string& output) {
    std::istringstream lines(output);
    std::string word;
    while (lines >> word) {
        long long stamp = 0;
        // A marker with no number after it puts the stream in a failed state, which ends the loop
        // and gives nothing.
        if (word == "first-frame-ns" && lines >> stamp) {
            return stamp;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ProcessRun> runOnce(const std::filesystem::path& program,
                                  const std::filesystem::path& folder) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        std::perror("pipe");
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added, so the copies must be made before the
    // originals are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);  // shown on failure
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::vector<std::string> environment = benchEnvironment(folder);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        // These pointers lead into the strings of environment, which must stay unchanged until the
        // spawn.
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string path = std::filesystem::absolute(program).string();  // the child starts in folder
    char* argv[] = {path.data(), nullptr};

    pid_t child = 0;
    const long long start = monotonicNanoseconds();
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // posix_spawn returns the error number itself, so strerror gets that and not errno.
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", path.c_str(), std::strerror(spawned));
        ::close(pipeEnds[0]);
        return std::nullopt;
    }
    const std::string output = readAll(pipeEnds[0]);
    ::close(pipeEnds[0]);
    // wait4 gives the usage of this one child, so earlier runs do not affect the peak.
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const long long end = monotonicNanoseconds();

    const auto stamp = firstFrameStamp(output);
    // The exit code has a meaning only after a normal exit, hence the order; a child ended by a
    // signal counts as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !stamp) {
        std::fprintf(stderr, "%s (in %s) failed or showed no frame; status %d, output: %s\n",
                     path.c_str(), folder.c_str(), status, output.c_str());
        return std::nullopt;
    }
    ProcessRun run;
    run.firstFrameMs = static_cast<double>(*stamp - start) / 1e6;
    run.wholeMs = static_cast<double>(end - start) / 1e6;
    run.peakResidentMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return run;
}

}  // namespace testolet::bench
