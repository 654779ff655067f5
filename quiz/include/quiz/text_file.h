#pragma once

#include <filesystem>
#include <string>

namespace quiz {

// The whole content of a file. Throws QuizError FileNotFound when it does not exist and
// FileUnreadable when it cannot be read (a folder, no access); displayName names it.
std::string readFileBytes(const std::filesystem::path& path, const std::string& displayName);

// A quoted name for messages: «Коды.txt»
std::string inQuotes(const std::string& name);

}  // namespace quiz
