#pragma once
// What makes a rocket or a missile dangerous to the player: it bursts on the first thing it
// strikes after it is armed (or in the air when its fuse runs out), and the burst hurts the
// player within `radius`, fully at the heart of it and half as much at its edge. A player
// who keeps a wall between them and it is hurt only by what reaches round the wall.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Warhead : public Component {
public:
    static void describe(Type<Warhead>& t);

    int damage = 30;          // at the heart of the burst
    float radius = 3.5f;      // no harm beyond this
    Object* blast = nullptr;  // the burst's template, spawned where it goes off
    float fuse = 0;           // seconds of flight before it bursts anyway; 0 flies on
    float armTime = 0.15f;    // contacts this soon after launch (its launcher, its own rack) are ignored
    // Tags it passes through without bursting: what another component of its object handles.
    std::vector<std::string> ignoreTags;

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

    // Goes off where it is: spawns the blast, hurts the player in reach, removes itself.
    void Burst();
    // The damage a burst `distance` metres from the player deals: 0 beyond the radius.
    int damageAt(float distance) const;

private:
    static constexpr float kPointBlank = 1.0f;  // closer than this nothing shields the player
    static constexpr float kOwnLength = 0.7f;   // half a rocket's length and a little more
    // True when something other than the player stands between the burst and its chest.
    bool shielded(const Vec3& from, const Vec3& chest, const Object& player) const;

    float age_ = 0;
    bool spent_ = false;
};

}  // namespace zn
