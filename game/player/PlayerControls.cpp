#include "game/player/PlayerControls.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/player/PlayerScript.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/WeaponInventory.h"

namespace zn {

void PlayerControls::describe(Type<PlayerControls>& t) {
    t.field("attackKey", &PlayerControls::attackKey)
        .field("specialKey", &PlayerControls::specialKey)
        .field("tauntKey", &PlayerControls::tauntKey)
        .field("shotInterval", &PlayerControls::shotInterval)
        .field("recoilTime", &PlayerControls::recoilTime)
        .field("shotsFromAnimation", &PlayerControls::shotsFromAnimation);
}
ZN_COMPONENT(PlayerControls)

void PlayerControls::Start() {
    ps_ = object().getComponent<PlayerScript>();
    motor_ = object().getComponent<ThirdPersonController>();
    if (shotInterval < 0.05f) shotInterval = 0.05f;  // a zero interval would fire every frame
    if (recoilTime > shotInterval) recoilTime = shotInterval;
}

bool PlayerControls::gunInHand() const {
    if (!ps_ || !ps_->GunMesh || !ps_->GunMesh->activeInHierarchy()) return false;
    auto* inv = object().getComponent<WeaponInventory>();
    return inv && inv->held();
}

bool PlayerControls::hammerInHand() const {
    return ps_ && ps_->MeleeWeaponMesh && ps_->MeleeWeaponMesh->activeInHierarchy();
}

// One shot now and one every interval while the trigger is held.
Sequence PlayerControls::shooting() {
    while (firing_) {
        ps_->WeaponFire();
        ps_->waitforCrossTweening();
        co_await wait(recoilTime);
        ps_->waitforCrossend();
        co_await wait(shotInterval - recoilTime);
    }
}

void PlayerControls::Update() {
    if (!ps_ || !motor_) return;
    Input& in = input();
    // A button: the key of that name (HUD, scripts), Left Ctrl or the left mouse button.
    if (in.getButtonDown(attackKey)) {
        if (gunInHand()) {
            ps_->Firing();
            firing_ = true;
            if (!shotsFromAnimation) startSequence(shooting(), "shooting");
        } else if (hammerInHand()) {
            ps_->SpecialMeleeAttack();
        } else {
            motor_->Punch();
        }
    }
    if (firing_ && !in.getButton(attackKey)) {
        firing_ = false;
        stopSequence("shooting");
        ps_->waitforCrossend();
        ps_->StopFiring();
    }
    if (in.getKeyDown(specialKey)) ps_->SpecialAttack();
    if (in.getKeyDown(tauntKey)) ps_->TauntStart();
}

}  // namespace zn
