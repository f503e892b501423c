/*
 * Builds the triangles of camera-facing effects: each helper appends six loose vertices, two
 * triangles, to the caller's batch.
 */
#include "engine/render/EffectRenderer.h"

namespace zn::effects {

void addQuad(EffectBatch& b, const Vec3& c, const Vec3& r, const Vec3& u, const Vec4& color) {
    EffectVertex v0{c - r - u, {0, 0}, color}, v1{c + r - u, {1, 0}, color}, v2{c + r + u, {1, 1}, color},
        v3{c - r + u, {0, 1}, color};
    b.vertices.insert(b.vertices.end(), {v0, v1, v2, v0, v2, v3});
}

void addStreak(EffectBatch& b, const Vec3& from, const Vec3& to, float width, const Vec3& eye, const Vec4& cf,
               const Vec4& ct) {
    Vec3 along = to - from;
    Vec3 toEye = eye - (from + to) * 0.5f;
    Vec3 side = glm::cross(along, toEye);
    float len = glm::length(side);
    // The cross product vanishes when the segment has no length or points straight at the eye. No
    // sideways direction exists then, and dividing by len would give NaN corners, so nothing is
    // added.
    if (len < 1e-8f) return;
    side *= 0.5f * width / len;
    EffectVertex v0{from - side, {0, 0}, cf}, v1{from + side, {1, 0}, cf}, v2{to + side, {1, 1}, ct},
        v3{to - side, {0, 1}, ct};
    b.vertices.insert(b.vertices.end(), {v0, v1, v2, v0, v2, v3});
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace zn::effects
