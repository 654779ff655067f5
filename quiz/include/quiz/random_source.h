#pragma once

#include <random>

namespace quiz {

// Uniform draws in [0, 1) with 24 significant bits. A reseed mixes the seed into the running
// state, so reseeding with the same seed again and again (a clock that stands still) still
// gives fresh draws.
class RandomSource {
  public:
    void reseed(float seed);
    float draw();

  private:
    std::mt19937 engine_;
};

}  // namespace quiz
