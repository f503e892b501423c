#pragma once
// A health bar floating above a character: its width follows the character's health at
// every physics step and it turns to face the camera. It goes one step after the health
// reached 0 (the step that first sees 0 still draws a zero-width bar).
#include "engine/core/TypeRegistry.h"

namespace zn {

class HealthManager;

class EnemyHealthBarScript : public Component {
public:
    static void describe(Type<EnemyHealthBarScript>& t);

    Object* mainCam = nullptr;
    int maxHealth = 0;
    int health = 0;
    Transform* myTransform = nullptr;
    HealthManager* hm = nullptr;
    Vec3 guu{1, 1, 1};

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace zn
