#include "game/bot/SmashProp.h"

#include "engine/core/Object.h"
#include "game/bot/BotHands.h"
#include "game/level/GameManager.h"
#include "game/world/PropHealth.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

bool SmashProp::broken(const Object* prop) {
    if (!BotHands::shown(prop)) return true;
    const auto* p = prop->getComponent<PropHealth>();
    return !p || p->isDestroyed;
}

bool SmashProp::pressWeaponButton(BotHands& hands) {
    // The weapon button steps through bare hands, the hammer and the gun.
    if (BotHands::now() - lastWeaponPress_ > 0.5 && hands.tap("WeaponButton")) lastWeaponPress_ = BotHands::now();
    return false;
}

bool SmashProp::takeHammer(BotHands& hands) {
    GameManager* gm = GameManager::instance;
    if (!gm) return false;
    // The hammer shows in the hand (either body's) once it is taken.
    if (BotHands::shown(gm->MeleeWeaponMesh) || BotHands::shown(gm->Female_Hammer)) return true;
    return pressWeaponButton(hands);
}

bool SmashProp::bareHands(BotHands& hands) {
    GameManager* gm = GameManager::instance;
    if (!gm || BotHands::shown(gm->punchbutton)) return true;
    hands.stop();
    return pressWeaponButton(hands);
}

bool SmashProp::play(BotHands& hands, Object* prop) {
    if (broken(prop)) return true;
    hands.stopShooting();
    hands.setCrouch(false);
    ThirdPersonController* body = hands.body();
    if (!body) return false;
    const Vec3 me = flat(body->transform().position());
    const Vec3 centre = flat(prop->transform().position());
    const Vec3 front = glm::normalize(flat(prop->transform().forward()) + Vec3(0, 0, 1e-5f));
    if (!hands.walkTo(centre + front * (halfDepth + reach), 0.4f)) return false;
    if (!takeHammer(hands)) return false;
    // Face the prop, then swing.
    const Vec3 want = glm::normalize(centre - me + Vec3(1e-5f, 0, 0));
    const Vec3 facing = flat(body->transform().forward());
    if (glm::dot(glm::normalize(facing + Vec3(1e-5f, 0, 0)), want) < 0.95f) {
        hands.steer(want * 0.15f);
        return false;
    }
    hands.stop();
    if (BotHands::now() - lastSwing_ > swingEvery) {
        lastSwing_ = BotHands::now();
        hands.tapAttack();
    }
    return false;
}

}  // namespace zn
