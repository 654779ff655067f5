#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quiz::fuzz {

// A broken promise of the core: report it and abort, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void require(bool condition, const char* what, std::string_view detail = {}) {
    if (!condition) {
        fail(what, detail);
    }
}

}  // namespace quiz::fuzz
