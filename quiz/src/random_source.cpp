#include "quiz/random_source.h"

#include <bit>
#include <cstdint>

namespace quiz {

void RandomSource::reseed(float seed) {
    // Two words of the running state go in with the seed, so the same seed never restarts
    // the same sequence.
    const auto seedBits = std::bit_cast<std::uint32_t>(seed);
    std::seed_seq sequence{seedBits, static_cast<std::uint32_t>(engine_()),
                           static_cast<std::uint32_t>(engine_())};
    engine_.seed(sequence);
}

float RandomSource::draw() {
    // The top 24 bits: every value is exact in a float and below 1.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

}  // namespace quiz
