/*
 * Entering the trigger volume offers the HUD's bomb button, and while BombButton::isTriggered is
 * set FixedUpdate fills the bar and locks the player's movement. At a full bar workEnd runs the
 * scene's actions, resets the HUD and the shared flag, and disables the component.
 */
#include "game/world/Bomb.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/level/BombButton.h"
#include "game/level/GameManager.h"
#include "game/level/SceneAccess.h"
#include "game/level/UIController.h"
#include "game/world/SetPieceRules.h"

namespace zn {

void Bomb::describe(Type<Bomb>& t) {
    t.field("UC", &Bomb::UC)
        .field("progressImage", &Bomb::progressImage)
        .field("ld_fill", &Bomb::ld_fill)
        .shared("isTriggered", &BombButton::isTriggered)
        .field("This_Event_Cmplt", &Bomb::This_Event_Cmplt)
        .required("what planting the bomb does")
        .op("workEnd", &Bomb::workEnd)
        .check("zone", [](const Bomb& b) { return needsTriggerVolume(b.object()); });
}
ZN_COMPONENT(Bomb)

namespace {
// Prefers the HUD's own level manager and falls back to the global one; the result can be null.
GameManager* levelOf(UIController* uc) { return uc && uc->gm ? uc->gm : GameManager::instance; }
void setPlayerBombFlag(UIController* uc, bool on) {
    if (GameManager* gm = levelOf(uc)) access::setAnimBool(gm->player, "Isbomb", on);
}
}  // namespace

void Bomb::Awake() {
    UC = scene() ? scene()->findComponent<UIController>(true) : nullptr;
    progressImage = UC ? UC->progressFill : nullptr;
}

void Bomb::OnTriggerEnter(Collider& other) {
    // A site that is done keeps its zone but offers nothing any more.
    if (!enabled() || !UC || !other.object().compareTag("Player")) return;
    access::setActive(UC->Btn_Bomb, true);
}

void Bomb::OnTriggerExit(Collider& other) {
    if (!enabled() || !UC || !other.object().compareTag("Player")) return;
    // Leaving hides the button and the bar but does not touch ld_fill, so progress survives.
    access::setActive(UC->Btn_Bomb, false);
    access::setActive(UC->progressBar, false);
}

void Bomb::FixedUpdate() {
    if (!BombButton::isTriggered) return;
    // A step of 0.02 seconds adds 0.004, so 250 such steps fill the bar.
    ld_fill += time().deltaTime * kFillPerSecond;
    // The last step can overshoot 1, so the displayed value is clamped.
    access::setField(progressImage, "fillAmount", Value(std::clamp(ld_fill, 0.0f, 1.0f)));
    GameManager* gm = levelOf(UC);
    if (gm) gm->LockPlayerMovement(true);
    if (ld_fill >= 1) {
        workEnd();
        // Undoes the lock taken a few lines up in this same step; no later step would, since
        // workEnd has disabled the component.
        if (gm) gm->LockPlayerMovement(false);
        setPlayerBombFlag(UC, false);
    }
}

void Bomb::workEnd() {
    runActions(This_Event_Cmplt);
    setPlayerBombFlag(UC, false);
    if (UC) {
        access::setActive(UC->progressBar, false);
        access::setActive(UC->Btn_Bomb, false);
    }
    access::setField(progressImage, "fillAmount", Value(0.0f));
    // The flag is static, so it would otherwise still read as held at the next site.
    BombButton::isTriggered = false;
    ld_fill = 0;
    // Stops FixedUpdate and makes both trigger handlers return early.
    setEnabled(false);
}

}  // namespace zn
