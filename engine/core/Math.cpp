/*
 * Converts between quaternions, Euler angles and look directions, and steps values towards a
 * target without overshoot.
 */
#include "engine/core/Math.h"

namespace zn {

Quat eulerDegrees(const Vec3& d) {
    const Quat yaw = glm::angleAxis(d.y * kDeg2Rad, kUp);
    const Quat pitch = glm::angleAxis(d.x * kDeg2Rad, kRight);
    const Quat roll = glm::angleAxis(d.z * kDeg2Rad, kForward);
    return glm::normalize(yaw * pitch * roll);
}

float wrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder such as -1e-6 rounds to 360 itself in float, which
    // the range excludes.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

float deltaAngle(float a, float b) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float d = wrapDegrees(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

Vec3 toEulerDegrees(const Quat& qIn) {
    // Inverse of yaw * pitch * roll (Y, X, Z): read the rotated basis vectors.
    const Quat q = glm::normalize(qIn);
    const Vec3 f = q * kForward;
    const Vec3 u = q * kUp;
    const Vec3 r = q * kRight;
    // Rounding can push the component just past 1, where asin gives NaN.
    float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    float yaw, roll;
    if (std::abs(f.y) < 0.9999f) {
        yaw = std::atan2(f.x, f.z);
        roll = std::atan2(r.y, u.y);
    } else {  // looking straight up or down: fold roll into yaw
        // With roll taken as 0, the right vector is (cos yaw, 0, -sin yaw), which gives yaw back.
        yaw = std::atan2(-r.z, r.x);
        roll = 0;
    }
    return {wrapDegrees(pitch * kRad2Deg), wrapDegrees(yaw * kRad2Deg), wrapDegrees(roll * kRad2Deg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // Forward parallel to up leaves no sideways direction; looking straight up, this substitute
    // gives +X as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float moveTowards(float c, float t, float maxDelta) {
    if (std::abs(t - c) <= maxDelta) return t;
    return c + (t > c ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& c, const Vec3& t, float maxDelta) {
    const Vec3 d = t - c;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return t;
    return c + d / len * maxDelta;
}

}  // namespace zn
