#pragma once

#include <ctime>

namespace testolet::bench {

// One clock for the runner and the programs it starts, so their readings can be subtracted.
inline long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace testolet::bench
