#include "game/player/PlayerControls.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerScript.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

void PlayerControls::describe(Type<PlayerControls>& t) {
    t.field("attackButton", &PlayerControls::attackButton)
        .field("specialKey", &PlayerControls::specialKey)
        .field("tauntKey", &PlayerControls::tauntKey);
}
ZN_COMPONENT(PlayerControls)

PlayerScript* PlayerControls::player() const {
    if (!GameManager::instance || !GameManager::instance->player) return nullptr;
    return GameManager::instance->player->getComponent<PlayerScript>();
}

void PlayerControls::Update() {
    PlayerScript* p = player();
    if (!p || !p->isActiveAndEnabled()) return;
    Input& in = input();
    auto* body = p->object().getComponent<ThirdPersonController>();
    if (body && body->isDead) return;
    if (in.getButtonDown(attackButton)) {
        switch (p->weaponState) {
            case WeaponState::None:
                if (body) body->Punch();
                break;
            case WeaponState::Melee: p->SpecialMeleeAttack(); break;
            default:
                p->Firing();
                firing_ = true;
                break;
        }
    }
    if (firing_ && !in.getButton(attackButton)) {
        p->StopFiring();
        firing_ = false;
    }
    if (in.getKeyDown(specialKey)) p->SpecialAttack();
    if (in.getKeyDown(tauntKey)) p->TauntStart();
}

}  // namespace zn
