/*
 * Changes who a body passes for by renaming it, restyling its rig and switching off listed extras,
 * then retires the pickup. OnTriggerEnter filters by tag and hands the body to Wear, which `worn`
 * limits to one run; hideText later clears the HUD line. The pickup's own object stays active and
 * only its children go dark, because deactivating it would end the sequence that hides the text.
 */
#include "game/world/Disguise.h"

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"

namespace zn {

void Disguise::describe(Type<Disguise>& t) {
    t.field("gameManager", &Disguise::gameManager)
        .requiredWhen("the level controller whose arrows the disguise moves on",
                      [](const Disguise& d) { return d.updateArrow; })
        .field("disguiseName", &Disguise::disguiseName)
        .field("look", &Disguise::look)
        .field("hideOnWear", &Disguise::hideOnWear)
        .field("updateArrow", &Disguise::updateArrow)
        .field("wornText", &Disguise::wornText)
        .field("textSeconds", &Disguise::textSeconds)
        .field("worn", &Disguise::worn)
        .op("Wear", &Disguise::Wear)
        .check("disguiseName", [](const Disguise& d) { return d.disguiseName.empty() ? "a disguise needs a name to wear" : ""; });
}
ZN_COMPONENT(Disguise)

void Disguise::OnTriggerEnter(Collider& other) {
    // Only the player's body itself: its carried volumes have tags of their own.
    if (!other.object().compareTag("Player")) return;
    Wear(&other.object());
}

void Disguise::Wear(Object* body) {
    // A null body leaves `worn` false, so a later call with a real one still works.
    if (worn || !body) return;
    worn = true;
    // Logged before the rename, so the line shows the old name beside the new one.
    logInfo(body->name, " puts on the disguise: now ", disguiseName);
    body->name = disguiseName;
    if (auto* rig = body->getComponent<HumanoidRig>(); rig && !look.empty()) rig->SetLook(look);
    for (Object* o : hideOnWear)
        if (o) o->SetActive(false);
    if (updateArrow && gameManager) gameManager->UpdateArrows();
    // The uniform is gone from where it lay; the text outlives it on the HUD.
    for (Transform* c : transform().children())
        c->object().SetActive(false);
    if (auto* zone = object().getComponent<Collider>()) zone->setEnabled(false);
    if (wornText) {
        wornText->SetActive(true);
        startSequence(hideText(), "hideText");
    }
}

Sequence Disguise::hideText() {
    co_await wait(textSeconds);
    if (wornText) wornText->SetActive(false);
}

}  // namespace zn
