#pragma once

#include <string_view>

namespace quiz {

// Classes as a school counts them: by their number, then by their letter — «9А» before «10А»
// before «10Б» before «11Б», where text would put «10А» first. A name without a leading number
// («—», empty) comes before every class; two such names, and the letters, compare as text.
bool classBefore(std::string_view a, std::string_view b);

struct ClassOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return classBefore(a, b); }
};

}  // namespace quiz
