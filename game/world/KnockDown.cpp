#include "game/world/KnockDown.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/actors/EnemyAI.h"
#include "game/actors/StairDismount.h"

namespace zn {

void KnockDown::describe(Type<KnockDown>& t) {
    t.field("target", &KnockDown::target)
        .required("the character it throws")
        .field("damage", &KnockDown::damage)
        .field("knockOnEnable", &KnockDown::knockOnEnable)
        .op("Knock", &KnockDown::Knock);
}
ZN_COMPONENT(KnockDown)

void KnockDown::OnEnable() {
    if (knockOnEnable) Knock();
}

bool KnockDown::Knock() {
    auto* dismount = target ? target->getComponent<StairDismount>() : nullptr;
    if (!dismount) {
        logWarn("KnockDown on \"", object().name, "\": its target has no StairDismount");
        return false;
    }
    dismount->RagdollHit(transform().position(), transform().forward());
    // The hit comes after the throw: a death switches the ragdoll on too, and the push
    // has to find the limbs already loose.
    if (damage > 0)
        if (auto* enemy = target->getComponent<EnemyAI>()) enemy->GetHit(damage, false, true);
    return true;
}

}  // namespace zn
