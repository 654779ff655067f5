/*
 * Puts a name between « and », leaving the name itself unchanged.
 */
#include "quiz/text/quoted.h"

namespace quiz {

std::string inQuotes(const std::string& name) {
    return "«" + name + "»";
}

}  // namespace quiz
