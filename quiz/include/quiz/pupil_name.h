#pragma once

#include <string>
#include <string_view>

namespace quiz {

// The name of a pupil as the grouping of results compares it: letter case, ё and е, extra or
// missing spaces and the way the class is written («11А», «11 А», «11а», «11-А», a Latin A)
// make no difference. «Иванов  Пётр 11 А» and «иванов петр 11а» give «иванов петр 11а».
std::string pupilKey(std::string_view name);

// The class in a name, as «11А»: the last word of one or two digits (1 to 11) with at most one
// letter, after the spelling differences above are evened out; empty when there is none.
std::string classOf(std::string_view name);

}  // namespace quiz
