/*
 * Sends text to stdout or stderr by its length, not up to a null, and flushes at once.
 */
#include "console.h"

#include <cstdio>

namespace testolet {
namespace {

void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

void writeOut(std::string_view text) {
    write(stdout, text);
}

void writeError(std::string_view text) {
    write(stderr, text);
}

}  // namespace testolet
