/*
 * Tracks one special-attack target from trigger events and keeps the HUD button in step with it.
 * Entering and leaving both go through setButton, so the button is enabled exactly when a target
 * is set or cleared by these events.
 */
#include "game/player/SpecialAttackZoneScript.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"

namespace zn {

void SpecialAttackZoneScript::describe(Type<SpecialAttackZoneScript>& t) {
    t.field("targetTags", &SpecialAttackZoneScript::targetTags)
        .field("Special_button", &SpecialAttackZoneScript::Special_button)
        .required("the K.O. button, interactable while a target is in reach")
        .field("currentTarget", &SpecialAttackZoneScript::currentTarget);
}
ZN_COMPONENT(SpecialAttackZoneScript)

void SpecialAttackZoneScript::setButton(bool interactable) {
    // Both the button object and its Button component may be absent; the target is still tracked
    // then.
    if (auto* b = Special_button ? Special_button->getComponent<Button>() : nullptr) b->setInteractable(interactable);
}

void SpecialAttackZoneScript::entered(Object& other) {
    if (std::find(targetTags.begin(), targetTags.end(), other.tag) == targetTags.end()) return;
    currentTarget = &other;
    setButton(true);
}

void SpecialAttackZoneScript::left(Object& other) {
    // If A enters and then B, B is the target and A's leaving is ignored. When B leaves, the
    // target becomes null even if A is still inside.
    if (&other != currentTarget) return;
    currentTarget = nullptr;
    setButton(false);
}

void SpecialAttackZoneScript::OnTriggerEnter(Collider& other) { entered(other.object()); }
void SpecialAttackZoneScript::OnTriggerExit(Collider& other) { left(other.object()); }

}  // namespace zn
