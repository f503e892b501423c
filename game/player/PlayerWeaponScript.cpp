/*
 * Fires the player's gun and drives the crosshair from one shared query, the main camera's view
 * ray. A hit passes two filters: its tag must be listed in enemyTags, then ruleFor picks how that
 * kind of target is hurt. Fire, OnFireLookAt and the per-step crosshair update apply the same two
 * filters, so a green crosshair and a damaging shot agree on what counts. Victims are reached by
 * component type name through the victims helpers, with the kit's registerHit as the fallback for
 * enemies.
 */
#include "game/player/PlayerWeaponScript.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerScript.h"
#include "game/player/Victims.h"
#include "packages/character/ByName.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/shooter/HitRegistration.h"

namespace zn {

void PlayerWeaponScript::describe(Type<PlayerWeaponScript>& t) {
    t.field("enemyTags", &PlayerWeaponScript::enemyTags)
        .field("damage", &PlayerWeaponScript::damage)
        .field("fireSound", &PlayerWeaponScript::fireSound)
        .field("emptySound", &PlayerWeaponScript::emptySound)
        .field("emptyClicks", &PlayerWeaponScript::emptyClicks)
        .field("muzzleFlash", &PlayerWeaponScript::muzzleFlash)
        .op("Fire", &PlayerWeaponScript::Fire)
        .op("OnFireLookAt", &PlayerWeaponScript::OnFireLookAt);
}
ZN_COMPONENT(PlayerWeaponScript)

bool PlayerWeaponScript::viewRay(RaycastHit* hit) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Transform& t = cam->transform();
    return physics::raycast(t.position(), t.forward(), hit);
}

// Looks up the parent chain first, so a gun carried by a player finds its own holder. A gun
// outside that hierarchy falls back to a PlayerScript found in the scene, and the result may still
// be null.
PlayerScript* PlayerWeaponScript::player() const {
    if (auto* p = object().getComponentInParent<PlayerScript>()) return p;
    return scene() ? scene()->findComponent<PlayerScript>() : nullptr;
}

bool PlayerWeaponScript::shootable(const RaycastHit& hit) const {
    return hit.object && std::find(enemyTags.begin(), enemyTags.end(), hit.object->tag) != enemyTags.end();
}

// The order of the tests decides: an object named "swat (1)" but tagged "PlayerCar" gets Swat, so
// its car is looked up on the object itself and not on its parents. Callers must have checked
// hit.object, which is dereferenced here.
PlayerWeaponScript::Rule PlayerWeaponScript::ruleFor(const RaycastHit& hit) const {
    const Object& o = *hit.object;
    if (o.tag == "Enemy") return Rule::Enemy;
    if (o.name == "swat (1)") return Rule::Swat;
    if (o.tag == "PlayerCar") return Rule::PlayerCar;
    if (o.tag == "NPC") return Rule::NPC;
    if (o.tag == "FuseBox") return Rule::FuseBox;
    return Rule::None;
}

// The game counts no rounds: a gun is ready unless its holder is reloading (or dead).
bool PlayerWeaponScript::ready() const {
    // With no player or no character body there is nothing to hold the gun back, so it counts as
    // ready.
    const PlayerScript* p = player();
    const auto* body = p ? p->object().getComponent<ThirdPersonController>() : nullptr;
    return !body || body->canFire();
}

void PlayerWeaponScript::Fire() {
    auto* source = object().getComponent<AudioSource>();
    // Leaves before the shot sound, the flash and the ray, so a dry click has no other effect than
    // its sound and the counter.
    if (!ready()) {
        if (source && emptySound) source->PlayOneShot(emptySound);
        ++emptyClicks;
        return;
    }
    if (source && fireSound) source->PlayOneShot(fireSound);
    if (muzzleFlash) muzzleFlash->SetActive(true);

    RaycastHit hit;
    // Sound and flash have already played by now, so a shot at the sky or a wall still looks and
    // sounds like one.
    if (!viewRay(&hit) || !hit.object) return;
    logInfo("COllider:", hit.object->name);
    if (!shootable(hit)) return;
    Rule rule = ruleFor(hit);
    // A tag can be listed in enemyTags and still have no rule, for example "Barrel"; such a hit
    // neither turns the player nor deals damage.
    if (rule == Rule::None) return;
    Object& target = *hit.object;
    if (PlayerScript* p = player()) faceTowards(p->object(), target);
    // Shots ignore the victims' short protection after a hit: every shot lands.
    switch (rule) {
        case Rule::Enemy:
            // A gunman of the shooter kit has no EnemyAI: it takes the shot as its own kit's
            // weapons deal one, so a gun player can fight them too.
            if (!victims::getHit(victims::enemy(&target), damage, true, false)) {
                // Reached when getHit returns false. The shot carries the ray's hit point and
                // names the player's object as attacker, or null when no player is found.
                ShotHit shot;
                shot.object = &target;
                shot.point = hit.point;
                shot.damage = float(damage);
                shot.attacker = player() ? &player()->object() : nullptr;
                registerHit(shot);
            }
            break;
        case Rule::Swat: byname::call(victims::car(&target), "GetHit", {damage}); break;
        case Rule::PlayerCar: byname::call(victims::carAbove(&target), "GetHit", {damage}); break;
        case Rule::NPC: victims::getHit(victims::pedestrian(&target), damage, true, false); break;
        case Rule::FuseBox: byname::call(victims::prop(&target), "Ondamage"); break;
        case Rule::None: break;
    }
}

void PlayerWeaponScript::OnFireLookAt() {
    RaycastHit hit;
    // Same conditions as a damaging shot in Fire, but without asking ready(), so the player can
    // turn while the gun cannot fire.
    if (!viewRay(&hit) || !hit.object || !shootable(hit) || ruleFor(hit) == Rule::None) return;
    if (PlayerScript* p = player()) faceTowards(p->object(), *hit.object);
}

void PlayerWeaponScript::FixedUpdate() {
    RaycastHit hit;
    if (!viewRay(&hit) || !hit.object) return;  // the sky: leave the crosshair as it is
    if (shootable(hit)) {
        // A listed tag without a rule leaves the crosshair in its last state, as the sky does.
        if (ruleFor(hit) == Rule::None) return;
        if (PlayerScript* p = player()) {
            if (p->crosshairgreen) p->crosshairgreen->SetActive(true);
            if (p->crosshair) p->crosshair->SetActive(false);
        }
        return;
    }
    // Anything whose tag is not listed, such as a wall, switches back to the normal crosshair. The
    // two crosshair objects are set as a pair so that one shows at a time.
    if (PlayerScript* p = scene() ? scene()->findComponent<PlayerScript>() : nullptr) {
        if (p->crosshairgreen) p->crosshairgreen->SetActive(false);
        if (p->crosshair) p->crosshair->SetActive(true);
    }
}

}  // namespace zn
