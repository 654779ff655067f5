#pragma once

#include <QStringList>
#include <filesystem>
#include <optional>

namespace testolet {

// The command line testolet [ПАПКА].
struct CommandLine {
    std::optional<std::filesystem::path> folder;
    std::optional<int> exitStatus;  // set when the program ends at once: help, version, misuse
};

// Reads the arguments (the program's name first); prints the help, the version or what is
// wrong itself.
CommandLine readCommandLine(const QStringList& arguments);

}  // namespace testolet
