#pragma once

#include <filesystem>

namespace testolet::bench {

// Writes a set folder's results as a whole school leaves them over years: 840 pupils of the
// classes 5А to 11Г with common Russian names (some pupils share one), each typing the name
// the ways pupils do — small letters, the class glued to the name, with a hyphen, in quotes,
// with a dot or «класс» after it, first, the name before the surname, a Latin letter, now and
// then a slip of one letter or no class at all. A journal and three archives, two of them
// Windows-1251, each beginning with the empty entry of a clearing, a hand edit now and then.
void writeSchoolFolder(const std::filesystem::path& folder, int results);

}  // namespace testolet::bench
