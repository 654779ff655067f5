#pragma once

#include <filesystem>
#include <string>

namespace testolet::bench {

// Writes the question file of folder in Windows-1251 with CR LF line ends: a title, then
// count questions that all show pictureFile, their right answers going round 1 to 4.
void writeQuestionFile(const std::filesystem::path& folder, int count,
                       const std::string& pictureFile);

}  // namespace testolet::bench
