/*
 * Update picks the player body, reads the buttons and calls that body's operations. Gun fire is
 * the one action that lasts over frames: firing_ is set by the press and held until release, death
 * or loss of the body, all of which end in stopFiring. Meanwhile the shooting sequence times the
 * shots, unless the animation does.
 */
#include "game/player/PlayerControls.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerScript.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/WeaponInventory.h"

namespace zn {

void PlayerControls::describe(Type<PlayerControls>& t) {
    t.field("attackButton", &PlayerControls::attackButton)
        .field("specialKey", &PlayerControls::specialKey)
        .field("tauntKey", &PlayerControls::tauntKey)
        .field("shotInterval", &PlayerControls::shotInterval)
        .field("recoilTime", &PlayerControls::recoilTime)
        .field("shotsFromAnimation", &PlayerControls::shotsFromAnimation);
}
ZN_COMPONENT(PlayerControls)

void PlayerControls::Start() {
    // The order matters: the interval gets its minimum first, then the recoil is fitted into it,
    // so the second wait in shooting can't be negative. The defaults wait 0.12 s and then 0.18 s.
    if (shotInterval < 0.05f) shotInterval = 0.05f;  // a zero interval would fire every frame
    if (recoilTime < 0) recoilTime = 0;
    if (recoilTime > shotInterval) recoilTime = shotInterval;
}

PlayerScript* PlayerControls::player() const {
    // A manager with a player decides alone: if that player has no PlayerScript the result is
    // null, and the one beside this component isn't tried.
    if (GameManager::instance && GameManager::instance->player)
        return GameManager::instance->player->getComponent<PlayerScript>();
    return object().getComponent<PlayerScript>();
}

bool PlayerControls::gunInHand(const PlayerScript& p) const {
    // The mesh must be visible and the inventory must hold something; either alone doesn't count
    // as a gun in hand.
    if (!p.GunMesh || !p.GunMesh->activeInHierarchy()) return false;
    auto* inv = p.object().getComponent<WeaponInventory>();
    return inv && inv->held();
}

bool PlayerControls::hammerInHand(const PlayerScript& p) const {
    return p.MeleeWeaponMesh && p.MeleeWeaponMesh->activeInHierarchy();
}

// One shot now and one every interval while the trigger is held.
Sequence PlayerControls::shooting(PlayerScript* p) {
    while (firing_) {
        p->WeaponFire();
        p->waitforCrossTweening();
        co_await wait(recoilTime);
        p->waitforCrossend();
        co_await wait(shotInterval - recoilTime);
    }
}

void PlayerControls::stopFiring(PlayerScript* p) {
    firing_ = false;
    stopSequence("shooting");
    // The sequence may be cut between a shot and its recoil end, so the end is called here to give
    // back the camera and crosshair. A body that didn't start the fire is left untouched.
    if (p && p->object().id() == firingBody_) {
        p->waitforCrossend();
        p->StopFiring();
    }
}

void PlayerControls::Update() {
    PlayerScript* p = player();
    if (!p || !p->isActiveAndEnabled()) {
        if (firing_) stopFiring(p);
        return;
    }
    Input& in = input();
    auto* body = p->object().getComponent<ThirdPersonController>();
    if (body && body->isDead) {
        if (firing_) stopFiring(p);
        return;
    }
    if (in.getButtonDown(attackButton)) {
        // The gun goes before the hammer and the hammer before bare hands.
        if (gunInHand(*p)) {
            p->Firing();
            firing_ = true;
            firingBody_ = p->object().id();
            if (!shotsFromAnimation) startSequence(shooting(p), "shooting");
        } else if (hammerInHand(*p)) {
            p->SpecialMeleeAttack();
        } else if (body) {
            body->Punch();
        }
    }
    if (firing_ && !in.getButton(attackButton)) stopFiring(p);
    if (in.getKeyDown(specialKey)) p->SpecialAttack();
    if (in.getKeyDown(tauntKey)) p->TauntStart();
}

}  // namespace zn
