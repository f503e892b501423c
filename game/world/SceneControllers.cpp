/*
 * Finds the level's controllers and player afresh at each call, starting from the scene of the
 * component that asks. The lookups go by object name first, and each missing link gives null or
 * false rather than an error.
 */
#include "game/world/SceneControllers.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/actors/CharacterHealth.h"
#include "game/level/GameManager.h"
#include "game/level/UIController.h"
#include "packages/character/ByName.h"

namespace zn::world {

namespace {
template <class T> T* onNamedObject(const Component& asker, const char* name) {
    Scene* s = asker.scene();
    Object* o = s ? s->find(name) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

GameManager* levelController(const Component& asker) { return onNamedObject<GameManager>(asker, "GameManager"); }

UIController* hudController(const Component& asker) { return onNamedObject<UIController>(asker, "UIController"); }

Object* levelPlayer(const Component& asker) {
    if (GameManager* gm = levelController(asker); gm && gm->player) return gm->player;
    Scene* s = asker.scene();
    return s ? s->findWithTag("Player") : nullptr;
}

bool playerSwinging(const Component& asker) {
    Object* player = levelPlayer(asker);
    if (!player) return false;
    // A CharacterHealth settles the answer even when its flag is false; PlayerScript, reached by
    // name, is read only where there is none.
    if (CharacterHealth* h = player->getComponent<CharacterHealth>()) return h->isAttacking;
    return byname::flag(byname::component(player, "PlayerScript"), "isAttacking");
}

}  // namespace zn::world
