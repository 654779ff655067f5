#pragma once

#include <cstdint>
#include <string>

namespace quiz {

// A number with the Russian form of its word: "1 вопрос", "2 вопроса", "5 вопросов".
std::string countOf(std::int64_t n, const char* one, const char* few, const char* many);

}  // namespace quiz
