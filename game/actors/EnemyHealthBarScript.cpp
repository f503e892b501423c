#include "game/actors/EnemyHealthBarScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/actors/HealthManager.h"

namespace zn {

void EnemyHealthBarScript::describe(Type<EnemyHealthBarScript>& t) {
    t.field("mainCam", &EnemyHealthBarScript::mainCam)
        .field("maxHealth", &EnemyHealthBarScript::maxHealth)
        .field("health", &EnemyHealthBarScript::health)
        .field("hm", &EnemyHealthBarScript::hm)
        .field("guu", &EnemyHealthBarScript::guu);
}
ZN_COMPONENT(EnemyHealthBarScript)

void EnemyHealthBarScript::Awake() {
    myTransform = &transform();
    if (!hm) {
        // The bar sits two levels below the character: character / bar holder / bar.
        Object* holder = object().parent();
        Object* character = holder ? holder->parent() : nullptr;
        if (character) hm = character->getComponent<HealthManager>();
    }
    if (!hm) {
        logWarn("EnemyHealthBarScript on ", object().name, ": no HealthManager on its grandparent; the bar is removed");
        maxHealth = health = 0;
        return;
    }
    maxHealth = health = hm->health;
}

void EnemyHealthBarScript::FixedUpdate() {
    if (health <= 0) {
        destroy(&object());
        setEnabled(false);
        return;
    }
    if (!mainCam && scene()) mainCam = scene()->findWithTag("MainCamera");
    health = hm->health;
    // A zero starting health would divide by zero; such a bar is gone at the next step anyway.
    const float fraction = maxHealth != 0 ? float(health) / float(maxHealth) : 0.0f;
    guu = Vec3(fraction, 1, 1);
    myTransform->localScale = guu;
    if (mainCam) myTransform->lookAt(mainCam->transform().position());
}

}  // namespace zn
