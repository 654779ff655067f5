#pragma once

#include <filesystem>

namespace quiz {

// Moves the answer log of folder into the journal's archive folder under its clearing name,
// for a clearing that holds the journal's lock. A log that is missing or holds no answer is
// left as it is. Throws QuizError JournalNotCleared with the reason when it cannot be moved.
void archiveAnswerLog(const std::filesystem::path& folder);

}  // namespace quiz
