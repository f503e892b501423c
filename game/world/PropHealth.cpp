/*
 * Counts hits on a prop down to a single break. Hits arrive through Ondamage, called directly or
 * from the trigger when a hammer enters during a swing. While health is above the threshold a hit
 * lowers it and plays the sound; after that the next hit runs breakProp, and `isDestroyed` then
 * shuts out further hits.
 */
#include "game/world/PropHealth.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GameManager.h"
#include "game/world/SceneControllers.h"

namespace zn {

void PropHealth::describe(Type<PropHealth>& t) {
    t.field("gameManager", &PropHealth::gameManager)
        .required("the level controller a breaking prop moves the objective arrows on")
        .field("propHealth", &PropHealth::propHealth)
        .field("updateArrow", &PropHealth::updateArrow)
        .field("enabledObjects", &PropHealth::enabledObjects)
        .field("disabledObjects", &PropHealth::disabledObjects)
        .field("isDestroyed", &PropHealth::isDestroyed)
        .field("hitSound", &PropHealth::hitSound)
        .field("supermarketEnvironment", &PropHealth::supermarketEnvironment)
        .op("Ondamage", &PropHealth::Ondamage)
        .check("hitSound", [](const PropHealth& p) {
            return !p.hitSound || p.object().getComponent<AudioSource>()
                       ? ""
                       : "a hit sound needs an AudioSource on the prop's object";
        });
}
ZN_COMPONENT(PropHealth)

void PropHealth::Ondamage() {
    if (isDestroyed) return;
    // Health is tested before it is lowered: a prop with 5 goes to 2.5, then to 0, and the third
    // hit breaks it. One that starts at 1 or less breaks on the first hit.
    if (propHealth > kBreakAtOrBelow) {
        propHealth -= kDamagePerHit;
        if (hitSound)
            if (auto* source = object().getComponent<AudioSource>()) source->PlayOneShot(hitSound);
        return;
    }
    breakProp();  // the breaking hit takes no health
}

void PropHealth::breakProp() {
    if (updateArrow && gameManager) gameManager->UpdateArrows();
    for (Object* o : enabledObjects)
        if (o) o->SetActive(true);
    // Runs after the enabling loop, so an object in both lists ends up off.
    for (Object* o : disabledObjects)
        if (o) o->SetActive(false);
    if (supermarketEnvironment) supermarketEnvironment->setColor("_EmissionColor", Color{0, 0, 0, 1});
    isDestroyed = true;
}

void PropHealth::OnTriggerEnter(Collider& other) {
    // A hammer only counts while the player swings it: carrying it past does nothing.
    if (isDestroyed || !other.object().compareTag("Hammer")) return;
    // The swing is tested only as the hammer enters; a swing begun with it already inside does not
    // count.
    if (world::playerSwinging(*this)) Ondamage();
}

}  // namespace zn
