#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quiz {

// A class list from the school: the pupils' names in the spelling the results show, each with
// its class. Read from a text file, one pupil a line («Петров Илья», «Петров Илья Сергеевич
// 11А»), or from a CSV of the school's register (separated by «;» or «,», a header row naming
// the columns «Фамилия», «Имя», «Отчество», or «ФИО» / «Ученик», and «Класс»). A patronymic is
// left out, as pupils do not type it. className is the class of the pupils listed without one.
struct ClassListReading {
    std::vector<std::string> names;     // «Петров Илья 11А»
    std::vector<std::string> problems;  // in Russian, with the file and the line
    std::size_t withoutClass = 0;       // lines that named no class, className given or not
};
ClassListReading parseClassList(const std::string& text, const std::string& source,
                                const std::string& className);
// The file read as above: a regular file of at most 1 MiB, Windows-1251 or UTF-8.
ClassListReading readClassList(const std::filesystem::path& path, const std::string& className);

}  // namespace quiz
