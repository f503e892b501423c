#pragma once
// The one seeded source of randomness: every draw of the engine and the game goes here,
// so a headless run with the same seed plays the same.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace zn {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // Uniform integer from a to b, both included (either order).
    int range(int a, int b);
    // Uniform float in [a, b).
    float range(float a, float b);
    float value() { return range(0.0f, 1.0f); }
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();

private:
    std::mt19937_64 gen_;
};

Random& random();

}  // namespace zn
