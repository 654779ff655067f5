#pragma once

#include <string>
#include <vector>

namespace testolet::check {

// testolet-check --questions FOLDER [--csv FILE]: each question's statistics from the answer
// log of FOLDER and its archives, printed, and written as a spreadsheet file with --csv.
// Returns the exit code: 0 when everything was read and written, 1 when a file could not be,
// 2 for bad usage (usage is then printed to stderr).
int runQuestionsCommand(const std::vector<std::string>& args, const char* usage);

}  // namespace testolet::check
