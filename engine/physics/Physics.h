#pragma once
// Casts and overlaps against the running scene's colliders. They never report trigger
// volumes (kQueriesHitTriggers) and take "the default layers" (all but "Ignore Raycast")
// unless given a mask. A cast of unlimited length passes kInfinity.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace zn::physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
             uint32_t layerMask = defaultRaycastLayers());
// From one point to another: the first collider in between.
bool linecast(const Vec3& from, const Vec3& to, RaycastHit* hit = nullptr, uint32_t layerMask = defaultRaycastLayers());
// A sphere swept along the direction: hits what a ray passing within `radius` would miss.
bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                float maxDistance = kInfinity, uint32_t layerMask = defaultRaycastLayers());
// The colliders touching a sphere, each once, in a stable order.
std::vector<Collider*> overlapSphere(const Vec3& center, float radius, uint32_t layerMask = defaultRaycastLayers());

}  // namespace zn::physics
