/*
 * Entering works through `enableObjects` and then `disableObjects`, toggling tweens and switching
 * the rest; leaving reverses both lists with plain activation. Pages go to the AutoType on the
 * panel's "PointText" child, either stored as its story or typed by a sequence named "PlayText".
 * `Awake` finds the HUD controller that `hud()` and the car door handover both use.
 */
#include "game/world/TriggerActionScript_Old.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiTween.h"
#include "game/frontend/AutoType.h"
#include "game/level/GameManager.h"
#include "game/level/UIController.h"
#include "game/world/SceneControllers.h"
#include "packages/character/ByName.h"

namespace zn {

void TriggerActionScript_Old::describe(Type<TriggerActionScript_Old>& t) {
    t.inherit<PointPanelZone>()
        .field("enableObjects", &TriggerActionScript_Old::enableObjects)
        .field("disableObjects", &TriggerActionScript_Old::disableObjects)
        .field("uicontroller", &TriggerActionScript_Old::uicontroller)
        .check("PointUI", [](const TriggerActionScript_Old& z) -> std::string {
            // A panel without a "PointText" child passes; only a child lacking its AutoType is
            // reported.
            Object* text = z.panelChild("PointText");
            if (text && !text->getComponent<AutoType>())
                return "the panel's \"PointText\" types its pages: it needs an AutoType";
            return "";
        });
}
ZN_COMPONENT(TriggerActionScript_Old)

void TriggerActionScript_Old::Awake() {
    // Set ahead of the base `Awake`, so that anything it asks of `hud()` already gets the
    // controller.
    uicontroller = world::hudController(*this);
    PointPanelZone::Awake();
}

void TriggerActionScript_Old::handCarToExitDoor(Collider& car) {
    Object* door = nullptr;
    // Searches from the car's root, so it does not matter which of the car's colliders touched the
    // zone. The first match wins.
    for (Transform* c : car.transform().root().children())
        if (c->object().name == "doorCollider") { door = &c->object(); break; }
    Component* button = uicontroller ? byname::component(uicontroller->ExitCarDoor_UI, "CarDoorButton") : nullptr;
    // Both are needed before anything is written. If both are missing, the warning names the door
    // alone.
    if (!door || !button) {
        logWarn(object().name, ": car \"", car.transform().root().object().name, "\" entered but ",
                !door ? "it has no child \"doorCollider\"" : "the HUD has no exit-door button (CarDoorButton)",
                "; the player cannot leave it here");
        return;
    }
    // The field is reached by name, so renaming "currentCar" in the button's component would break
    // this without a compile error.
    byname::setField(button, "currentCar", Value(door));
}

void TriggerActionScript_Old::OnTriggerEnter(Collider& other) {
    if (!activates(other)) return;
    for (Object* o : enableObjects) {
        if (!o) continue;
        if (auto* tween = o->getComponent<UiTween>()) {
            tween->Toggle();
            if (GameManager* gm = world::levelController(*this)) gm->LockPlayerMovement(true);
            // Walking out mid-page switched the panel off with its typing; coming back
            // types the page again rather than leaving it cut off.
            if (o == PointUI && tween->isOpen() && text_Index >= 0 && text_Index < int(PointText.size()))
                showPage(PointText[size_t(text_Index)]);
        } else {
            // The button has its door before the listed object comes on. Several objects without
            // tweens only repeat the same handover.
            if (other.object().compareTag("PlayerCar")) handCarToExitDoor(other);
            o->SetActive(true);
        }
    }
    for (Object* o : disableObjects) {
        if (!o) continue;
        if (auto* tween = o->getComponent<UiTween>()) tween->Toggle();
        else o->SetActive(false);
    }
}

void TriggerActionScript_Old::OnTriggerExit(Collider& other) {
    if (!activates(other)) return;
    for (Object* o : enableObjects)
        if (o) o->SetActive(false);
    // These come back on whatever their state was before the entry, since no earlier state is
    // kept.
    for (Object* o : disableObjects)
        if (o) o->SetActive(true);
}

void TriggerActionScript_Old::stopPage() {
    // The name must match the one `showPage` starts the sequence under, or the typing would run
    // on.
    if (Object* text = panelChild("PointText"))
        if (auto* typer = text->getComponent<AutoType>()) typer->stopSequence("PlayText");
}

void TriggerActionScript_Old::showPage(const std::string& page) {
    Object* text = panelChild("PointText");
    auto* typer = text ? text->getComponent<AutoType>() : nullptr;
    if (!typer) return;
    if (!typer->started()) {
        typer->story = page;  // the typewriter's own start types it when the panel opens
        return;
    }
    typer->startSequence(typer->PlayText(page), "PlayText");
}

}  // namespace zn
