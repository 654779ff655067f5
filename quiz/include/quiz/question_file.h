#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

// The question file of a folder, and the most questions it may hold: the trainer's records
// have room for this many.
inline const std::string kQuestionFileName = "Коды.txt";
inline constexpr std::int16_t kMaxQuestions = 100;

struct Question {
    std::string pictureFile;
    std::int16_t rightAnswer = 0;
    int line = 0;  // line of the picture file name
};

struct QuestionSet {
    std::string title;
    std::vector<Question> questions;
};

// A right answer as the question file gives it: "1" to "4", an optional plus sign and leading
// zeros allowed; anything else is none.
std::optional<std::int16_t> rightAnswerNumber(std::string_view text);

// Parses the bytes of a question file: the title, then a picture file name and a right answer
// (1 to 4) per question, at most kMaxQuestions questions. Blanks and line ends after the last
// answer are ignored. Throws QuizError naming fileName, the line and the offending value.
QuestionSet parseQuestionFile(std::string_view bytes, const std::string& fileName);

}  // namespace quiz
