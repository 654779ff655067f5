#pragma once

#include <string>
#include <string_view>

namespace quiz {

// The name of a pupil as the grouping of results compares it: letter case, ё and е, extra or
// missing spaces and the way the class is written («11А», «11 А», «11а», «11-А», a Latin A)
// make no difference, nor do a class typed without the space before it («Илья11а»), with
// spaces or a hyphen around its letter («10 - Б»), with the letter in quotes («10"в"»,
// «11 "А"»), with punctuation after it («10а.»), with «класс» after it or before the name
// («11б Новиков Фёдор»). «Иванов  Пётр 11 А» and «иванов петр 11а» give «иванов петр 11а».
std::string pupilKey(std::string_view name);

// pupilKey with the words of the name in alphabetical order and the class last: a surname and
// a name typed either way round are one pupil.
std::string pupilWordsKey(std::string_view name);

// The class in a name, as «11А»: the last word of one or two digits (1 to 11) with at most one
// letter, after the spelling differences above are evened out; empty when there is none.
std::string classOf(std::string_view name);

// Whether each word of wanted stands somewhere in key: «иванов 11а» finds «иванов петр 11а».
bool holdsEveryWord(const std::string& key, const std::string& wanted);

}  // namespace quiz
