/*
 * A contact that passes `activates` walks one of two object lists by index and takes each object's
 * action from the list beside it. Entering looks for a UiTween first: where there is one, the game
 * is frozen and the tween toggled, and the listed action is not used. Leaving applies the actions
 * alone. The checks registered in `describe` test what the handlers rely on: enough actions for
 * the objects, and panel tweens that run on real time.
 */
#include "game/world/TriggerActionScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "game/level/GameManager.h"
#include "game/world/SceneControllers.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

namespace {
// An action list shorter than its object list would leave objects with no action.
template <class Z>
std::string parallel(const std::vector<Object*>& objects, const std::vector<typename Z::Action>& actions) {
    // Extra actions pass, because the handlers loop over the objects: 3 actions for 2 objects is
    // accepted, 1 for 2 reports "has 1 action(s) for 2 object(s)".
    if (actions.size() >= objects.size()) return "";
    return str("has ", actions.size(), " action(s) for ", objects.size(), " object(s)");
}

// The game stands still while an entered panel is open, so its tween has to run on real time.
std::string opensFrozen(const std::vector<Object*>& objects) {
    // Null entries and objects without a tween are passed over, and the first panel at fault ends
    // the search, so one message names one panel.
    for (Object* o : objects)
        if (auto* tween = o ? o->getComponent<UiTween>() : nullptr; tween && !tween->realtime)
            return "the panel \"" + o->name + "\" opens while the game is frozen: its UiTween needs \"realtime\": true";
    return "";
}
}  // namespace

void TriggerActionScript::describe(Type<TriggerActionScript>& t) {
    t.inherit<PointPanelZone>()
        .field("triggerEnterActionObjects", &TriggerActionScript::triggerEnterActionObjects)
        .field("trtriggerEnterActionList", &TriggerActionScript::trtriggerEnterActionList)
        .field("disableOnTriggerEnter", &TriggerActionScript::disableOnTriggerEnter)
        .field("triggerExitActionObjects", &TriggerActionScript::triggerExitActionObjects)
        .field("trtriggerExitActionList", &TriggerActionScript::trtriggerExitActionList)
        .field("disableOnTriggerExit", &TriggerActionScript::disableOnTriggerExit)
        .field("gameManager", &TriggerActionScript::gameManager)
        .required("the level controller whose HUD clicks as the pages turn")
        .check("trtriggerEnterActionList",
               [](const TriggerActionScript& z) {
                   return parallel<TriggerActionScript>(z.triggerEnterActionObjects, z.trtriggerEnterActionList);
               })
        .check("trtriggerExitActionList",
               [](const TriggerActionScript& z) {
                   return parallel<TriggerActionScript>(z.triggerExitActionObjects, z.trtriggerExitActionList);
               })
        .check("triggerEnterActionObjects",
               [](const TriggerActionScript& z) { return opensFrozen(z.triggerEnterActionObjects); });
}
ZN_COMPONENT(TriggerActionScript)

void TriggerActionScript::apply(Object* o, Action a) {
    // An empty slot does nothing but still takes up its index, which keeps the later objects
    // paired with their actions.
    if (!o) return;
    if (a == Action::Enable) o->SetActive(true);
    else if (a == Action::Disable) o->SetActive(false);
}

void TriggerActionScript::freezeGame() {
    Object* player = world::levelPlayer(*this);
    if (auto* controller = player ? player->getComponent<ThirdPersonController>() : nullptr) {
        // Returning here keeps the direct write to the time scale below as a fallback for a level
        // with no player or no controller on it.
        controller->PauseGame(0);
        return;
    }
    logWarn(object().name, ": no player controller to freeze the game through; freezing it directly");
    time().timeScale = 0;
}

void TriggerActionScript::OnTriggerEnter(Collider& other) {
    if (!activates(other)) return;
    // Index i pairs an object with its action, so the action list must be at least as long as the
    // object list.
    for (size_t i = 0; i < triggerEnterActionObjects.size(); ++i) {
        Object* o = triggerEnterActionObjects[i];
        if (auto* tween = o ? o->getComponent<UiTween>() : nullptr) {
            freezeGame();
            tween->Toggle();
        } else {
            apply(o, trtriggerEnterActionList[i]);
        }
    }
    // Comes after the loop, so the whole list is handled before the zone switches itself off.
    if (disableOnTriggerEnter) object().SetActive(false);
}

void TriggerActionScript::OnTriggerExit(Collider& other) {
    if (!activates(other)) return;
    // No tween branch here: a panel in the exit list is switched like any other object, and the
    // time scale is left alone.
    for (size_t i = 0; i < triggerExitActionObjects.size(); ++i) apply(triggerExitActionObjects[i], trtriggerExitActionList[i]);
    if (disableOnTriggerExit) object().SetActive(false);
}

UIController* TriggerActionScript::hud() const { return gameManager ? gameManager->uicontroller : nullptr; }

void TriggerActionScript::showPage(const std::string& page) {
    if (Object* text = panelChild("PointText"))
        if (auto* t = text->getComponent<Text>()) t->text = page;
}

}  // namespace zn
