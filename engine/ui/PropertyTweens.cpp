/*
 * Advances a clock each Update, turns it into an eased factor, and writes the blend of both end
 * values to the transform through applyValue.
 */
#include "engine/ui/PropertyTweens.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace zn {

ZN_COMPONENT(PositionTween)
ZN_COMPONENT(ScaleTween)

float PropertyTween::factor() const {
    // Zero or NaN durations show the end value and avoid the division below.
    if (!(duration > 0)) return ease(easing, 1);
    float f = elapsed_ / duration;
    switch (style) {
        case TweenStyle::Once: f = std::min(f, 1.0f); break;
        case TweenStyle::Loop: f = f - std::floor(f); break;
        case TweenStyle::PingPong: {
            // With duration 2 and 3 seconds elapsed, f is 1.5 and folds back to 0.5.
            const float cycle = std::fmod(f, 2.0f);
            f = cycle <= 1 ? cycle : 2 - cycle;
            break;
        }
    }
    return ease(easing, f);
}

void PropertyTween::Restart() {
    elapsed_ = 0;
    applyNow();
}

void PropertyTween::Update() {
    if (std::isnan(duration) || duration < 0) {
        logWarn(typeName(), " on \"", object().name, "\": duration ", duration, " is not valid; using 0");
        duration = 0;
    }
    const Time& t = time();
    elapsed_ += realtime ? t.unscaledDeltaTime : t.deltaTime;
    if (style != TweenStyle::Once && duration > 0) {
        // Keep the clock small so float precision holds over long runs.
        const float period = style == TweenStyle::Loop ? duration : 2 * duration;
        elapsed_ = std::fmod(elapsed_, period);
    }
    applyNow();
    // The final value has been applied by now. The clock stays at the end, so enabling again
    // without Restart finishes on the next Update.
    if (style == TweenStyle::Once && elapsed_ >= duration) setEnabled(false);
}

void PositionTween::applyValue(const Vec3& v) {
    if (worldSpace) transform().setPosition(v);
    else transform().localPosition = v;
}

void ScaleTween::applyValue(const Vec3& v) { transform().localScale = v; }

}  // namespace zn
