#pragma once
// The shared random source. Seeded by the host (--seed) so that tests and automated play repeat
// exactly; the draws are computed by our own code, not by std distributions, so they are the same
// on every standard library.

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        _engine.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    }

    // A value in 0..1, both ends included.
    float Value();
    // An integer in min..max, both ends included (min when max < min).
    int RangeInclusive(int min, int max);
    // A float in min..max.
    float Range(float min, float max);
    // A point inside the unit circle, uniformly distributed over its area.
    Vec2 InsideUnitCircle();

private:
    std::uint32_t Next() { return static_cast<std::uint32_t>(_engine()); }
    std::mt19937 _engine;
};

}  // namespace Engine
