#pragma once
// A trigger volume around the player that keeps the combat layer's list of the living
// enemies inside it. An enemy that dies inside is retagged and so never seen leaving.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class PlayerScript;

class enemyInSight : public Component {
public:
    static void describe(Type<enemyInSight>& t);

    PlayerScript* playerscript = nullptr;

    void entered(Object& other);
    void left(Object& other);
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace zn
