#pragma once

#include <QString>

#include "editor/import_report.h"

namespace testolet::editor {

// A table of questions saved from a spreadsheet as CSV: one row a question, its columns
//
//   вопрос; вариант А; вариант Б; вариант В; вариант Г; верный ответ
//
// separated by «;» (as a Russian spreadsheet saves), «,» or a tab, whichever the first row
// uses; cells in double quotes may hold separators, quotes ("") and line breaks. The right
// answer is a letter А, Б, В, Г or a digit 1 to 4. A first row of column names is skipped.
// Cells are read in the editor's markup: "v_0", "10^5 Па". Every other row is refused with
// its line and why.
ImportResult parseTable(const QString& text);

}  // namespace testolet::editor
