#pragma once
// Gives a melee character its punch volumes. The character rig makes its bones when it
// wakes, so a template cannot place anything on them: this builder waits for the rig,
// then puts a trigger volume on each forearm bone, carrying the player's `HitCheck`
// (pointed at this character's `EnemyAI`), and hands the right arm to `EnemyAI.forearm`.
//
// `HitCheck` hurts only from an object named like a forearm bone, so each volume is a
// child of its bone under the bone's own name. Bone lookups (animation binding, ragdoll)
// find the bone first, as it sits above its volume. Each volume has its own kinematic
// body: its contacts go to its `HitCheck` alone, never to the character's body, and the
// ragdoll, which turns the bones into bodies, leaves the volumes as they are.
//
// Scene fields: "damage" (one punch), "HitObjectTags" (what a fist may hurt), "size" and
// "center" of the box in the forearm bone's space (before the rig's scale; the box runs
// from the elbow down past the fist, so the extended arm reaches a player in front).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ForearmVolumes : public Component {
public:
    static void describe(Type<ForearmVolumes>& t);

    int damage = 10;
    std::vector<std::string> HitObjectTags{"Player"};
    Vec3 size{0.16f, 0.5f, 0.16f};
    Vec3 center{0, -0.28f, 0};

    void Awake() override;
    // The volumes made (right arm first); empty when the character has no forearm bones.
    const std::vector<Object*>& volumes() const { return volumes_; }
    // Switches every volume's HitCheck off (a dead character's arms hurt no one).
    void disableAll();

private:
    Object* volumeOn(Object& bone, float rigScale);
    std::vector<Object*> volumes_;
};

}  // namespace zn
