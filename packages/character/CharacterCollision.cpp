#include "packages/character/CharacterCollision.h"

#include "engine/core/Object.h"

namespace zn {

// Until the physics world answers casts for the kit, the world is the open plane y = 0.
GroundProbe probeGround(const Object&, const Vec3&, float, float, float) {
    GroundProbe g;
    g.hit = true;
    g.height = 0;
    return g;
}

Vec3 sweepCapsule(const Object&, const Vec3&, float, float, const Vec3& delta) { return delta; }

float clearDistance(const Object&, const Vec3& from, const Vec3& to, float) { return glm::length(to - from); }

}  // namespace zn
