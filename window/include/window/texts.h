#pragma once

#include <string>

// The fixed texts of the window's messages. A line break in them is CR LF.
namespace testolet::texts {

inline const std::string kInstructionTitle = "Инструкция";
inline const std::string kInformationTitle = "Информация";
inline const std::string kFailureTitle = "Ошибка";

// The instruction lines, each followed by CR LF.
std::string instructionText();
// The information lines joined by CR LF, no line break after the last.
std::string informationText();

// The sound forms of the program's failures; each names what failed.
std::string pictureNotShown(const std::string& file, const std::string& reason);
std::string resultNotSaved(const std::string& reason);
std::string unexpectedFailure(const std::string& what);

// A result the journal did not take, kept on this computer until it can be written.
std::string resultKeptHere(const std::string& reason);
// Said after the answer log's failure when the grade went in and the answers wait here.
inline const std::string kAnswersKeptHere =
    "Ответы сохранены на этом компьютере и будут записаны, когда это станет возможно.";
// The results panel's lines for results that wait on this computer, after the journal's.
inline const std::string kWaitingHeading =
    "Ещё не в журнале, сохранены на этом компьютере и будут записаны:";
std::string waitingEntry(const std::string& line);

}  // namespace testolet::texts
