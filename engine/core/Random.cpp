/*
 * Draws all values from one generator, so each result depends on the draws made before it.
 */
#include "engine/core/Random.h"

namespace zn {

int Random::range(int a, int b) {
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(gen_);
}

float Random::range(float a, float b) {
    if (a == b) return a;
    if (a > b) std::swap(a, b);
    return std::uniform_real_distribution<float>(a, b)(gen_);
}

Vec3 Random::insideUnitSphere() {
    // Redraws points of the enclosing cube that fall outside the sphere, which keeps the spread
    // even; about 52% pass.
    for (;;) {
        Vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1) return p;
    }
}

}  // namespace zn
