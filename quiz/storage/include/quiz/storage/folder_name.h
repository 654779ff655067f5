#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "quiz/storage/set_names.h"

namespace quiz {

// Why name cannot stand for a file of the set in folder, as a Russian clause ("это полный путь
// от корня диска…"), or nothing when it can. A name of the set is relative, never climbs out
// with "..", never leads out of the folder through a symbolic link on its way, and is none of
// the set's own files: «Коды.txt», the journal, its lock and archive, the editor's source and
// the folder of earlier versions. Letter case is ignored in those, as Windows ignores it.
//
// A file that is only written (a picture the editor makes, a description) may be a link at
// its own name: it is replaced by a new file, never written through, so only the links on its
// way count. A file that is read counts its own link as well.
enum class NameUse { Read, Write };
// The parts of a name between its slashes and backslashes (Windows takes both), empty ones and
// "." left out: «рис//./q1.png» gives «рис», «q1.png».
std::vector<std::string> namePartsOf(std::string_view name);

std::optional<std::string> nameOutsideFolder(const std::filesystem::path& folder,
                                             std::string_view name, NameUse use = NameUse::Read);

// The same by the name alone, for a set that is not on disk, where no link leads anywhere.
std::optional<std::string> nameOutsideFolderAsWritten(std::string_view name);

}  // namespace quiz
