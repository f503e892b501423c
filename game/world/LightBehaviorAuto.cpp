/*
 * Drives a Light's intensity from a curve, using game time measured from `startTime`. OnEnable
 * stamps that time, Start caches the Light, and Update turns the time since the stamp into a curve
 * position and restamps once a cycle has run out. Without a Light the cycle keeps running but
 * nothing is written.
 */
#include "game/world/LightBehaviorAuto.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace zn {

void LightBehaviorAuto::describe(Type<LightBehaviorAuto>& t) {
    t.field("LightCurve", &LightBehaviorAuto::LightCurve)
        .field("GraphScaleX", &LightBehaviorAuto::GraphScaleX)
        .field("GraphScaleY", &LightBehaviorAuto::GraphScaleY)
        .field("startTime", &LightBehaviorAuto::startTime)
        .field("lightSource", &LightBehaviorAuto::lightSource)
        .check("LightCurve", [](const LightBehaviorAuto& l) {
            return l.LightCurve.keys.empty() ? "a curve-driven light needs a curve of at least one key" : "";
        })
        .check("GraphScaleX", [](const LightBehaviorAuto& l) {
            return l.GraphScaleX > 0 ? "" : "the cycle length must be above 0 seconds";
        })
        .check("GraphScaleY", [](const LightBehaviorAuto& l) {
            return l.GraphScaleY != 0 ? "" : "the curve's divisor cannot be 0";
        })
        .check("lightSource", [](const LightBehaviorAuto& l) {
            return l.object().getComponent<Light>() ? "" : "a curve-driven light needs a Light on its object";
        });
}
ZN_COMPONENT(LightBehaviorAuto)

void LightBehaviorAuto::Start() { lightSource = object().getComponent<Light>(); }

void LightBehaviorAuto::OnEnable() { startTime = float(time().time); }

void LightBehaviorAuto::Update() {
    const float now = float(time().time);
    const float elapsed = now - startTime;
    // The overshoot is dropped, not carried over: with a 2 second cycle and 2.03 elapsed, this
    // frame reads the curve at 1.015 and the new cycle counts from now, so cycles run slightly
    // longer than GraphScaleX.
    if (elapsed > GraphScaleX) startTime = now;  // the next frame starts a new cycle
    // This frame still uses its own elapsed, so the curve is read just past its end once.
    if (lightSource) lightSource->intensity = LightCurve.evaluate(elapsed / GraphScaleX) / GraphScaleY;
}

}  // namespace zn
