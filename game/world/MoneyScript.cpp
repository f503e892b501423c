/*
 * Sets a cash pickup bobbing around its resting place and pays out on the player's first touch.
 * Awake aims the tween and finds the level controller. The touch then sets `taken`, plays the
 * sound, adds the cash and starts the sequence that destroys the object.
 */
#include "game/world/MoneyScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/PropertyTweens.h"
#include "game/level/GameManager.h"
#include "game/world/SceneControllers.h"

namespace zn {

void MoneyScript::describe(Type<MoneyScript>& t) {
    t.field("amount", &MoneyScript::amount)
        .field("gm", &MoneyScript::gm)
        .field("taken", &MoneyScript::taken)
        .op("waitforDestroy", &MoneyScript::waitforDestroy)
        .check("amount", [](const MoneyScript& m) {
            return m.object().getComponent<PositionTween>() ? "" : "a cash pickup bobs with a PositionTween on its object";
        });
}
ZN_COMPONENT(MoneyScript)

void MoneyScript::Awake() {
    if (auto* bob = object().getComponent<PositionTween>()) {
        // The tween's two ends are built from the resting place: a pickup at local height 2 bobs
        // between 2.42 and 2.7012.
        const Vec3 at = transform().localPosition;
        bob->worldSpace = false;
        bob->from = at + Vec3(0, kBobLow, 0);
        bob->to = at + Vec3(0, kBobHigh, 0);
        bob->setEnabled(true);
    }
    gm = world::levelController(*this);
    if (!gm) logWarn(object().name, ": no GameManager in the scene, so this cash pickup counts for nothing");
}

void MoneyScript::OnTriggerEnter(Collider& other) {
    if (taken || !other.object().compareTag("Player")) return;
    // Set before the payout, because the object stays in the scene for another 0.5 s and could be
    // touched again.
    taken = true;
    if (auto* source = object().getComponent<AudioSource>()) source->Play();
    if (gm) gm->AddCash(amount);
    startSequence(waitforDestroy(), "waitforDestroy");
}

Sequence MoneyScript::waitforDestroy() {
    co_await wait(kGoneAfter);
    if (Scene* s = scene()) s->destroy(&object());
}

}  // namespace zn
