/*
 * Checks the conversion of typed text to a whole number held in a double. Text that does not start
 * as a number gives 0, and one that starts well is read up to the first character that does not
 * fit. Results too large for a double become infinite, which leaves range checks to the caller.
 */
#include "quiz/session/typed_count.h"

#include <cmath>

#include <gtest/gtest.h>

namespace quiz {
namespace {

struct CountCase {
    std::string typed;
    double count;
};

class TypedCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(TypedCount, ConvertsAsTyped) {
    EXPECT_EQ(typedCount(GetParam().typed), GetParam().count) << "«" << GetParam().typed << "»";
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 15e-1, which is 1.5, gives 2.
// Spaces, tabs and line feeds between digits are skipped, but a carriage return stops the reading,
// so "\r5" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedCount,
    ::testing::Values(CountCase{"10", 10}, CountCase{"", 0}, CountCase{"абв", 0},
                      CountCase{"1 0", 10}, CountCase{" 1 0 ", 10}, CountCase{"1\t0\n", 10},
                      CountCase{"2,5", 2}, CountCase{"2.5", 2}, CountCase{"3.5", 4},
                      CountCase{"0.6", 1}, CountCase{"0.4", 0}, CountCase{"-3", -3},
                      CountCase{"+7", 7}, CountCase{"-0", 0}, CountCase{"1e1", 10},
                      CountCase{"1E+1", 10}, CountCase{"15e-1", 2}, CountCase{"5e", 5},
                      CountCase{"5x3", 5}, CountCase{".5", 0}, CountCase{"1.2.3", 1},
                      CountCase{"&H10", 0}, CountCase{"40000", 40000}, CountCase{"1e9", 1e9},
                      CountCase{"1e-400", 0}, CountCase{"\r5", 0}));

TEST(TypedCount, HugeExponentsAreInfiniteNotWrapped) {
    EXPECT_EQ(typedCount("1e400"), INFINITY);
    EXPECT_EQ(typedCount("-1e400"), -INFINITY);
    // The value is 1e396, still beyond the largest double of about 1.8e308. A zero before the
    // exponent stays 0 however large the exponent is, even one too big for 32 bits.
    EXPECT_EQ(typedCount("0.0001e400"), INFINITY);
    EXPECT_EQ(typedCount("0e999999999999"), 0);
    EXPECT_EQ(typedCount(std::string(500, '9')), INFINITY);
}

}  // namespace
}  // namespace quiz
