#include "quiz/session/random_source.h"

#include <bit>

namespace quiz {
namespace {

constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;

// The SplitMix64 finaliser: every input bit reaches every output bit.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void RandomSource::reseed(float seed) {
    const auto seedBits = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(seed));
    state_ = mix(state_ ^ (seedBits * kGoldenGamma));
}

float RandomSource::draw() {
    state_ += kGoldenGamma;
    // The top 24 bits: every value is exact in a float and below 1.
    return static_cast<float>(mix(state_) >> 40) * 0x1p-24f;
}

}  // namespace quiz
