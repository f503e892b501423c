/*
 * Starting looks up the level controller and launches one sequence that runs the handover from
 * beginning to end. Each reference is tested before use, so a missing one skips its own step and
 * leaves the timing as it is.
 */
#include "game/world/cutsceneNew.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTween.h"
#include "game/level/GameManager.h"
#include "game/level/SceneAccess.h"
#include "game/level/UIController.h"
#include "game/world/SceneControllers.h"

namespace zn {

void cutsceneNew::describe(Type<cutsceneNew>& t) {
    t.field("cutscnCamera", &cutsceneNew::cutscnCamera)
        .required("the camera that films the cutscene and hands over to the player camera")
        .field("Cutscene", &cutsceneNew::Cutscene)
        .field("lightmesh", &cutsceneNew::lightmesh)
        .field("gm", &cutsceneNew::gm)
        .op("cutsceneEnded", &cutsceneNew::cutsceneEnded);
}
ZN_COMPONENT(cutsceneNew)

void cutsceneNew::Start() {
    gm = world::levelController(*this);
    startSequence(cutsceneEnded(), "cutsceneEnded");
}

Sequence cutsceneNew::cutsceneEnded() {
    if (cutscnCamera) {
        // With no parent, the camera cannot go dark along with the set when `Cutscene` is switched
        // off.
        cutscnCamera->transform().setParent(nullptr, true);
        if (auto* a = cutscnCamera->getComponent<Animator>()) a->setEnabled(true);
    }
    if (lightmesh) lightmesh->transform().setParent(nullptr, true);
    co_await wait(kLightFor);
    if (lightmesh) lightmesh->SetActive(false);
    // The waits add up: the set goes 0.5 + 3.75 = 4.25 s after the start.
    co_await wait(kSetFor);
    if (Cutscene) Cutscene->SetActive(false);
    if (lightmesh) lightmesh->SetActive(false);
    // On before the cutscene camera goes off, so the handover has no gap between them.
    if (gm && gm->player_Cam) gm->player_Cam->SetActive(true);
    if (cutscnCamera) cutscnCamera->SetActive(false);
    if (UIController* hud = world::hudController(*this)) access::toggleTween(hud->Tutorial_Intro_Panel);
}

}  // namespace zn
