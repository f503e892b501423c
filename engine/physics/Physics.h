#pragma once
// Casts and overlaps against the running scene's colliders. They never report trigger
// volumes (kQueriesHitTriggers) and take "the default layers" (all but "Ignore Raycast")
// unless given a mask. A cast of unlimited length passes kInfinity.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace zn::physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
             uint32_t layerMask = defaultRaycastLayers());
// One ray of a batch, with raycast's defaults.
struct RayCommand {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    float maxDistance = kInfinity;
    uint32_t layerMask = defaultRaycastLayers();
};
// Many rays in one query against the same world, each answered as raycast() would answer
// it: hits[i] for rays[i], its collider null when that ray met nothing. Returns how many
// hit. Cheaper than one call per ray; vision, guns and benchmarks cast through it.
int raycastBatch(std::span<const RayCommand> rays, std::span<RaycastHit> hits);
// From one point to another: the first collider in between.
bool linecast(const Vec3& from, const Vec3& to, RaycastHit* hit = nullptr, uint32_t layerMask = defaultRaycastLayers());
// A sphere swept along the direction: hits what a ray passing within `radius` would miss.
bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                float maxDistance = kInfinity, uint32_t layerMask = defaultRaycastLayers());
// The colliders touching a sphere, each once, in a stable order.
std::vector<Collider*> overlapSphere(const Vec3& center, float radius, uint32_t layerMask = defaultRaycastLayers());

}  // namespace zn::physics
