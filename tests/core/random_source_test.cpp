/*
 * Checks that reseeding before each draw neither repeats the sequence nor spoils the even spread
 * of the numbers.
 */
#include "quiz/session/random_source.h"

#include <array>
#include <set>

#include <gtest/gtest.h>

namespace quiz {
namespace {

TEST(RandomSource, TheSameSeedAgainDoesNotRestartTheSequence) {
    RandomSource random;
    std::set<float> draws;
    for (int i = 0; i < 1000; ++i) {
        random.reseed(33907.25f);
        draws.insert(random.draw());
    }
    // A few equal floats among 1000 draws are allowed; a restarted sequence would leave one.
    EXPECT_GT(draws.size(), 990u);
}

TEST(RandomSource, DrawsStayInTheUnitIntervalAndSpreadOverIt) {
    RandomSource random;
    std::array<int, 10> buckets{};
    for (int i = 0; i < 10000; ++i) {
        random.reseed(static_cast<float>(i % 7));
        const float r = random.draw();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ++buckets[static_cast<std::size_t>(r * 10)];
    }
    for (const int count : buckets) {
        // An even spread puts about 1000 draws in each tenth.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

}  // namespace
}  // namespace quiz
