#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/pupil_summary.h"

namespace quiz {

// Spreadsheet files as LibreOffice Calc and Excel open them in a Russian setting: UTF-8 with a
// byte-order mark, fields separated by «;», lines ended by CR LF, dates as ДД.ММ.ГГГГ,
// fractions with a decimal comma. A field holding «;», a double quote, a line end or blanks at
// its ends is quoted, its quotes doubled; a text from the journal (a name, a date or time that
// is no date) beginning with = + - @ gets a leading apostrophe so that no spreadsheet takes it
// for a formula.

// One row per pupil: name, class, name variants, tests, questions, right, share right in
// percent, average and last grade, first and last date.
std::string pupilsCsv(const std::vector<PupilSummary>& pupils);

// One row per test of the pupils, each pupil's tests oldest first: pupil, name as typed,
// class, date, time, questions, right, share right in percent, grade, file and line.
std::string testsCsv(const std::vector<TestRecord>& records,
                     const std::vector<PupilSummary>& pupils);

// Writes the file as every export is written (quiz/class_results/export_file.h): never onto one of
// the files of setFolder, never through a link. Throws QuizError FileNotWritable with a Russian
// message.
void writeCsvFile(const std::filesystem::path& target, const std::string& bytes,
                  const std::filesystem::path& setFolder);

}  // namespace quiz
