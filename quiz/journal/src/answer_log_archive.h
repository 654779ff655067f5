#pragma once

#include <ctime>
#include <filesystem>

namespace quiz {

// Moves the answer log of folder into the journal's archive folder under its clearing name, the
// moment clearedAt, for a clearing that holds the journal's lock. A log that is missing or holds
// no answer is left as it is. Throws QuizError JournalNotCleared with the reason when it cannot
// be moved.
void archiveAnswerLog(const std::filesystem::path& folder, const std::tm& clearedAt);

}  // namespace quiz
