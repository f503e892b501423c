/*
 * Fetches the CameraShaker anew at each call, so one added later is found. With none, the call
 * only logs a warning.
 */
#include "game/world/ShakeCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/world/CameraShaker.h"

namespace zn {

void ShakeCamera::describe(Type<ShakeCamera>& t) {
    t.op("Shake", &ShakeCamera::Shake).check("Shake", [](const ShakeCamera& s) {
        return s.object().getComponent<CameraShaker>() ? "" : "shakes the CameraShaker of its own object, and there is none";
    });
}
ZN_COMPONENT(ShakeCamera)

void ShakeCamera::Shake() {
    auto* shaker = object().getComponent<CameraShaker>();
    if (!shaker) {
        logWarn("ShakeCamera on \"", object().name, "\": no CameraShaker on the same object");
        return;
    }
    // Started on the shaker, so the sequence runs on that component and not on this trigger.
    shaker->startSequence(shaker->ShakeWait(), "ShakeWait");
}

}  // namespace zn
