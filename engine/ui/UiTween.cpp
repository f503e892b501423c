/*
 * Moves a panel between closed and open by stepping a progress value towards a target and turning
 * the eased progress into scale, opacity or position. Opening and closing mostly just set the
 * target, and the per-frame update does the rest. Every pose is computed from the open pose, which
 * is captured once on first use, before the animation changes anything.
 */
#include "engine/ui/UiTween.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace zn {

void UiTween::describe(Type<UiTween>& t) {
    t.field("kind", &UiTween::kind)
        .field("duration", &UiTween::duration)
        .field("realtime", &UiTween::realtime)
        .field("startOpen", &UiTween::startOpen)
        .field("slideFrom", &UiTween::slideFrom)
        .field("easing", &UiTween::easing)
        .op("Toggle", &UiTween::Toggle)
        .op("Open", &UiTween::Open)
        .op("Close", &UiTween::Close);
}
ZN_COMPONENT(UiTween)

void UiTween::init() {
    // Several entry points call this, since a panel that starts inactive may be told to open
    // before its Awake has run.
    if (initialised_) return;
    initialised_ = true;
    if (!haveOpenPose_) {
        openScale_ = transform().localScale;
        auto* rt = object().getComponent<RectTransform>();
        openPosition_ = rt ? rt->layoutSpec().anchoredPosition : Vec2(transform().localPosition);
        haveOpenPose_ = true;
    }
    // Both conditions must hold: an inactive object starts closed even with startOpen set.
    const bool open = startOpen && object().activeSelf();
    progress_ = target_ = open ? 1.0f : 0.0f;
    if (kind == UiTweenKind::Fade && !object().getComponent<RectTransform>())
        logWarn("UiTween on \"", object().name, "\": a fade needs a RectTransform; it will only switch the panel");
}

void UiTween::Awake() {
    init();
    // Puts a panel that starts closed into its closed pose and switches it off. If Open came
    // first, target_ is already 1 and the panel stays on.
    if (!isOpen() && object().activeSelf()) {
        apply();
        object().SetActive(false);
    }
}

bool UiTween::isOpen() {
    init();
    // A panel switched off from outside counts as closed.
    return target_ > 0.5f && object().activeSelf();
}

void UiTween::Toggle() {
    if (isOpen()) Close();
    else Open();
}

void UiTween::Open() {
    init();
    // A panel switched off from outside counts as closed: open it from nothing.
    if (!object().activeSelf()) progress_ = 0;
    // Set before the object is activated, because isOpen reads it and an Awake that still saw 0
    // would switch the panel off again.
    target_ = 1;
    // Applied before activation so that the panel does not appear for a moment in an outdated
    // pose. During an interrupted close, progress_ is kept and the motion turns round from there.
    apply();
    if (!object().activeSelf()) object().SetActive(true);
    // Written as a negation so that NaN also takes this path and jumps straight to the end.
    if (!(duration > 0)) { progress_ = target_; apply(); }
}

void UiTween::Close() {
    init();
    target_ = 0;
    if (!object().activeSelf()) { progress_ = 0; return; }
    if (!(duration > 0)) {
        progress_ = 0;
        apply();
        object().SetActive(false);
    }
}

void UiTween::Update() {
    if (!initialised_ || progress_ == target_) return;
    if (std::isnan(duration) || duration < 0) {
        logWarn("UiTween on \"", object().name, "\": duration ", duration, " is not valid; using 0");
        duration = 0;
    }
    const Time& t = time();
    const float dt = realtime ? t.unscaledDeltaTime : t.deltaTime;
    // At 60 frames per second and 0.5 s, each step is about 0.033, so a full run takes some 30
    // frames. The rate is the same both ways, so a half-open panel closes in half the duration.
    const float step = duration > 0 ? dt / duration : 1.0f;
    // The min and max stop a long frame from overshooting the target.
    progress_ = progress_ < target_ ? std::min(target_, progress_ + step) : std::max(target_, progress_ - step);
    if (std::fabs(progress_ - target_) < 1e-4f) progress_ = target_;  // sums of steps fall just short
    apply();
    // The exact comparison works because progress_ has been clamped and snapped to target_ above.
    if (progress_ == 0 && target_ == 0) object().SetActive(false);
}

void UiTween::apply() {
    const float e = ease(easing, progress_);
    auto* rt = object().getComponent<RectTransform>();
    switch (kind) {
        case UiTweenKind::Scale:
            // A negative eased value would mirror the panel, so it is held at 0; values above 1
            // pass through and may enlarge it briefly.
            transform().localScale = openScale_ * std::max(e, 0.0f);
            break;
        case UiTweenKind::Fade:
            if (rt) rt->groupAlpha = clamp01(e);
            break;
        case UiTweenKind::Slide: {
            // Far enough to leave the screen whatever the anchors.
            Canvas* canvas = object().getComponentInParent<Canvas>();
            const Vec2 screen = canvas ? canvas->size() : Vec2(1444, 650);
            Vec2 dir = slideFrom == SlideSide::Bottom ? Vec2(0, -1)
                     : slideFrom == SlideSide::Top    ? Vec2(0, 1)
                     : slideFrom == SlideSide::Left   ? Vec2(-1, 0)
                                                      : Vec2(1, 0);
            // The offset shrinks to nothing at e = 1. From the bottom on a canvas 650 high, e =
            // 0.25 puts the panel 650 * 0.75 = 487.5 below its open position.
            const Vec2 away = openPosition_ + dir * screen * (1 - e);
            if (rt) rt->setAnchoredPosition(away);
            else {
                // Only x and y are written, so the object keeps its depth.
                transform().localPosition.x = away.x;
                transform().localPosition.y = away.y;
            }
            break;
        }
    }
}

}  // namespace zn
