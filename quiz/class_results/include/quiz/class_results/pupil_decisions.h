#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quiz {

// The teacher's decisions on who is who among the names of the class results, kept in the set
// folder beside the journal, which «Очистить» leaves alone. A UTF-8 text a person can read and
// edit, one decision a line:
//   Один ученик: «Петров Илья 11А» и «Птров Иван 11-а»
//   Разные ученики: «Ким Ян 7А» и «Ким Яна 7А»
//   Отдельно: «Иванов Пётр 11А»
//   В списке: «Петров Илья 11А»
// Lines starting with «#» and empty lines are comments.
inline const std::string kPupilDecisionsFileName = "Ученики.txt";

struct PupilDecisions {
    // Two names of one pupil: their rows are one.
    std::vector<std::pair<std::string, std::string>> same;
    // Two names of different pupils: never offered as one again.
    std::vector<std::pair<std::string, std::string>> different;
    // Names, exactly as typed, that stand on a row of their own.
    std::vector<std::string> apart;
    // The class lists the teacher imported: the spelling the rows show; a listed pupil without
    // a test is shown too.
    std::vector<std::string> listed;

    friend bool operator==(const PupilDecisions&, const PupilDecisions&) = default;
};

struct PupilDecisionsReading {
    PupilDecisions decisions;
    // What could not be read, in Russian, with the file and the line.
    std::vector<std::string> problems;
};

// The decisions of the folder: none when the file is missing. A link, a file that is not
// regular, one over 1 MiB or a line of no known form is named among the problems.
PupilDecisionsReading readPupilDecisions(const std::filesystem::path& folder);
std::string pupilDecisionsText(const PupilDecisions& decisions);
PupilDecisionsReading parsePupilDecisions(const std::string& text);
// Writes the file whole under a temporary name and puts it in place at once; throws QuizError
// FileNotWritable with the reason.
void writePupilDecisions(const std::filesystem::path& folder, const PupilDecisions& decisions);

}  // namespace quiz
