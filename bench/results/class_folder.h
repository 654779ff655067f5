#pragma once

#include <filesystem>

namespace testolet::bench {

// Writes a set folder's results as a school year leaves them: a journal and three archives of
// «Архив журнала», results in all, 400 pupils typing their names in a few ways, each file
// beginning with the empty entry of a clearing, a hand edit now and then. The journal and one
// archive are Windows-1251, the others UTF-8.
void writeClassFolder(const std::filesystem::path& folder, int results);

}  // namespace testolet::bench
