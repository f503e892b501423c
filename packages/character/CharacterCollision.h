#pragma once
// What the character controller and its camera ask of the world: the ground under the
// feet, how far a capsule can move before it meets a wall, and how far the camera can
// back away from its pivot. Casts ignore the colliders of the asking object's own tree.
#include "engine/core/Math.h"

namespace zn {

class Object;

struct GroundProbe {
    bool hit = false;
    float height = 0;        // world y of the ground under the probe
    Vec3 normal{0, 1, 0};
};

// Looks for ground below `from` (a point at the character's feet raised by `lift`),
// down to `lift + depth` below it.
GroundProbe probeGround(const Object& self, const Vec3& from, float radius, float lift, float depth);

// The part of a horizontal move `delta` that a capsule standing at `feet` can make:
// stopped at walls, with the rest slid along them. Other characters do not stop it here:
// keepClearOfCharacters deals with them.
Vec3 sweepCapsule(const Object& self, const Vec3& feet, float radius, float height, const Vec3& delta);

// A horizontal move `delta` of a capsule at `feet` kept out of the characters standing
// round it, each an upright cylinder on its own capsule: a move into one stops at its
// edge and the rest slides round it, so the player brushes past people instead of
// walking through them. When the capsule already stands in one (it stepped into the
// player), the move eases it out by at most `easeOut` rather than all at once. Bodies
// whose capsule is switched off (knocked out, dead, held for a knock-out) do not count.
Vec3 keepClearOfCharacters(const Object& self, const Vec3& feet, float radius, float height, const Vec3& delta,
                           float easeOut);

// How far a sphere of `radius` travels from `from` towards `to` before touching
// something, at most the full distance.
float clearDistance(const Object& self, const Vec3& from, const Vec3& to, float radius);

// Whether `o` is part of a character: tagged "Player", "Enemy" or "NPC", or carrying a
// character controller or a NavMeshAgent, itself or up its parents (ragdoll bones too).
bool isCharacter(const Object* o);

// clearDistance for a view: characters and trigger volumes do not count as in the way,
// so someone at the player's shoulder does not pull the follow camera into the head.
// Walls, props and parked cars still do.
float viewClearDistance(const Object& self, const Vec3& from, const Vec3& to, float radius);

}  // namespace zn
