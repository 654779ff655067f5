#pragma once

#include <cstdint>

namespace quiz {

// Uniform draws in [0, 1) with 24 significant bits. A reseed mixes the seed into the running
// state, so reseeding with the same seed again and again (a clock that stands still) still
// gives fresh draws. The shuffle reseeds before every draw, so a reseed must be cheap: the
// state is one 64-bit word stepped and mixed as in SplitMix64.
class RandomSource {
  public:
    void reseed(float seed);
    float draw();

  private:
    std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

}  // namespace quiz
