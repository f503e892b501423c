#pragma once
// The engine's math vocabulary. glm does the work; game code uses these names only.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <algorithm>
#include <cmath>

namespace zn {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees, applied as Z, then X, then Y (yaw last), the
// order level designers expect: "rotation": [pitch, yaw, roll].
Quat eulerDegrees(const Vec3& degrees);
// Euler angles in degrees, each wrapped into [0, 360), the inverse of eulerDegrees.
Vec3 toEulerDegrees(const Quat& q);
// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
// Signed smallest difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace zn
