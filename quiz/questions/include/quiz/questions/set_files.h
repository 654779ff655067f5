#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "quiz/questions/question_reading.h"
#include "quiz/storage/set_names.h"

namespace quiz {

// The teachers' programs read a set's question file only to name its title and its pictures; a
// longer file is no question file (a hundred questions take a few kilobytes) and is not read.
inline constexpr std::size_t kMaxQuestionFileBytesForTeachers = 1 << 20;

// The question file of folder as readQuestionFile reads it whole; nothing when there is none,
// it is no regular file or it is longer than kMaxQuestionFileBytesForTeachers.
std::optional<QuestionReading> readSetQuestionFile(const std::filesystem::path& folder);

// Whether target names one of the set's own files, which no table, PDF or print may replace:
// the journal «Результаты.txt», its lock and whatever else its name begins with, «Архив журнала»
// and every file in it, «Коды.txt», the editor's source, the pictures the question file names,
// the pictures in the folder and two folders down (the editor's source images too) and the
// description beside each picture. Judged by file identity (device and number), so that a
// symbolic link, a hard link or a linked parent folder is seen through; a target that does not
// exist yet is one of them when it would be made under such a name in the set folder or in its
// archive. Returns what the file is, in Russian
// ("журнал результатов набора «Результаты.txt»"), or nothing.
std::optional<std::string> setFileAt(const std::filesystem::path& setFolder,
                                     const std::filesystem::path& target);

}  // namespace quiz
