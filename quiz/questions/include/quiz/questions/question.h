#pragma once

#include <cstdint>
#include <string>

#include "quiz/storage/set_names.h"

namespace quiz {

// The most questions a question file may hold: the trainer's records have room for this many.
inline constexpr std::int16_t kMaxQuestions = 100;

// One question of a set: the picture that shows it and its right answer, 1 to 4.
struct Question {
    std::string pictureFile;
    std::int16_t rightAnswer = 0;
    int line = 0;  // line of the picture file name
};

}  // namespace quiz
