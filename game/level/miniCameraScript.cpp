/*
 * Start finds the game manager and takes its player as the follow target, and Update then copies
 * two things onto this camera each frame: the target's ground position and the heading of TD_Cam.
 * The two copies have separate checks, so when one source is missing the other still works. Start
 * also hands a Radar on the same object its helper.
 */
#include "game/level/miniCameraScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/level/GameManager.h"
#include "game/level/Radar.h"

namespace zn {

void miniCameraScript::describe(Type<miniCameraScript>& t) {
    t.field("MiniMapTarget", &miniCameraScript::MiniMapTarget)
        .field("TD_Cam", &miniCameraScript::TD_Cam)
        .required("the minimap takes its heading")
        .field("_transform", &miniCameraScript::_transform)
        .field("gm", &miniCameraScript::gm);
}
ZN_COMPONENT(miniCameraScript)

void miniCameraScript::Start() {
    _transform = &object();
    // The manager's own instance comes first; the scene search covers a start at which no instance
    // is set.
    gm = GameManager::instance ? GameManager::instance : (scene() ? scene()->findComponent<GameManager>(true) : nullptr);
    // With a manager found, this replaces a MiniMapTarget set in the scene.
    if (gm) MiniMapTarget = gm->player;
    if (Radar* radar = object().getComponent<Radar>()) {
        // The player's ninth child is the radar's aiming helper.
        Object* helper = MiniMapTarget ? MiniMapTarget->child(8) : nullptr;
        if (helper) radar->helpTransform = helper;
        else logWarn("miniCameraScript: the player has no ninth child for the radar; its own helper stays");
    }
}

void miniCameraScript::Update() {
    // A destroyed target leaves the camera standing at the last position it copied.
    if (MiniMapTarget && !MiniMapTarget->destroyed()) {
        const Vec3 t = MiniMapTarget->transform().position();
        const Vec3 p = transform().position();
        // A target at (3, 1, 7) under a camera at height 40 puts the camera at (3, 40, 7).
        transform().setPosition({t.x, p.y, t.z});
    }
    if (TD_Cam && !TD_Cam->destroyed()) {
        const Vec3 own = transform().eulerAngles();
        transform().setEulerAngles({own.x, TD_Cam->transform().eulerAngles().y, own.z});
    }
}

}  // namespace zn
