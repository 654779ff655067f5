#pragma once

#include <string>

namespace quiz {

// A quoted name for messages: «Коды.txt»
std::string inQuotes(const std::string& name);

}  // namespace quiz
