/*
 * Two sequences keep the pulse going, each starting the other as it ends. Enabling begins with the
 * dimming, and without a LensFlare nothing starts.
 */
#include "game/world/flareControl.h"

#include "engine/core/Object.h"
#include "engine/render/LensFlare.h"

namespace zn {

void flareControl::describe(Type<flareControl>& t) {
    t.field("flare", &flareControl::flare)
        .op("Lightcontrol", &flareControl::Lightcontrol)
        .op("LightOn", &flareControl::LightOn)
        .check("flare", [](const flareControl& f) {
            return f.object().getComponent<LensFlare>() ? "" : "a pulsing flare needs a LensFlare on its object";
        });
}
ZN_COMPONENT(flareControl)

void flareControl::OnEnable() {
    flare = object().getComponent<LensFlare>();
    if (flare) startSequence(Lightcontrol(), "Lightcontrol");
}

Sequence flareControl::Lightcontrol() {
    co_await wait(kStep);
    while (flare->brightness > 0) {
        co_await wait(kStep);
        // The test comes before the step, so the last one can end slightly under 0.
        flare->brightness -= kFall;
    }
    startSequence(LightOn(), "LightOn");
}

Sequence flareControl::LightOn() {
    co_await wait(kStep);
    while (flare->brightness <= kTop) {
        // Each pass adds 0.11: from 0, five passes reach 0.55 and the sixth 0.66, which ends the
        // climb.
        flare->brightness += kRiseSmall;
        co_await wait(kStep);
        flare->brightness += kRiseBig;
    }
    startSequence(Lightcontrol(), "Lightcontrol");
}

}  // namespace zn
