#pragma once
// A smooth random signal for camera shakes: two-dimensional Perlin noise sampled along a
// diagonal that moves on by `speed` per second. Each sample advances it by one frame.
#include "engine/core/Math.h"

namespace zn {

class Noise {
public:
    explicit Noise(float speed);  // the sample point starts at a random place in 0..1
    Noise() = default;            // still: no signal until a shake makes one

    Vec2 seed{0, 0};
    float speed = 0;

    // Advances by this frame's game time and returns about -1..1.
    float sample();
    // Advances by `dt` seconds.
    float sample(float dt);

    // Two-dimensional Perlin noise in 0..1.
    static float perlin(float x, float y);
};

}  // namespace zn
