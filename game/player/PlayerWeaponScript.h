#pragma once
// The player's gun. A shot is one ray from the main camera along its view: what it hits
// first takes the gun's damage at once, by the rules below. The same ray, cast every
// physics step, turns the crosshair green while it rests on something shootable.
//
//   hit collider            effect (the player also turns to face it)
//   tag "Enemy"             EnemyAI.GetHit(damage, true, false); a shooter-kit gunman
//                           without one takes it as a kit shot (CharacterHealth.Deal)
//   named "swat (1)"        CarScript.GetHit(damage) of the hit object
//   tag "PlayerCar"         CarScript.GetHit(damage) of the nearest car at or above it
//   tag "NPC"               NPCScript.GetHit(damage, true, false)
//   tag "FuseBox"           PropHealth.Ondamage()
// Only hits whose tag is in `enemyTags` count at all.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

struct RaycastHit;
class PlayerScript;

class PlayerWeaponScript : public Component {
public:
    static void describe(Type<PlayerWeaponScript>& t);

    std::vector<std::string> enemyTags;
    int damage = 0;
    AudioClip fireSound;              // played on the gun's own AudioSource
    // The trigger pulled while the gun cannot fire (a reload under way): a dry click, no shot.
    AudioClip emptySound = AudioClip::named("empty_click");
    int emptyClicks = 0;              // clicks so far (read by tests through the dump)
    Object* muzzleFlash = nullptr;    // switches itself off

    void Fire();
    void OnFireLookAt();
    void FixedUpdate() override;

    // The view ray's first hit; false when it meets nothing.
    static bool viewRay(RaycastHit* hit);

private:
    enum class Rule { Enemy, Swat, PlayerCar, NPC, FuseBox, None };
    Rule ruleFor(const RaycastHit& hit) const;
    bool shootable(const RaycastHit& hit) const;
    PlayerScript* player() const;
    bool ready() const;
};

}  // namespace zn
