#pragma once

#include <chrono>

namespace quiz {

// How long a trainer waits for the results journal's lock. Appends hold it for milliseconds,
// so an owner that keeps it unchanged for staleAfter has died; one that is alive on this
// computer and still holds it after giveUpAfter makes the operation fail with a message.
struct LockTiming {
    std::chrono::milliseconds giveUpAfter{6000};
    std::chrono::milliseconds staleAfter{3000};
};

}  // namespace quiz
