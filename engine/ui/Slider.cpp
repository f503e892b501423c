/*
 * Maps a pointer's pixel to a value along the element's width, shows it on the fill and the
 * handle, and runs the actions. A press records its finger, and drags and the release count only
 * when they come from the recorded one. SetValue updates the display without the actions, while
 * follow runs onChanged when the value differs.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace zn {

void Slider::describe(Type<Slider>& t) {
    t.field("value", &Slider::value)
        .field("interactable", &Slider::interactable)
        .field("fill", &Slider::fill)
        .field("handle", &Slider::handle)
        .field("onChanged", &Slider::onChanged)
        .field("onReleased", &Slider::onReleased)
        .op("SetValue", &Slider::SetValue);
}
ZN_COMPONENT(Slider)

void Slider::SetValue(float v) {
    // NaN and infinity keep the old value; a clamp alone would let NaN through.
    value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : value;
    show();
}

void Slider::show() {
    if (fill)
        if (auto* image = fill->getComponent<UiImage>()) {
            image->fillMethod = FillMethod::Horizontal;
            image->fillOrigin = 0;
            image->fillAmount = value;
        }
    if (handle)
        if (auto* rt = handle->getComponent<RectTransform>()) {
            // With both x anchors at the value, the handle keeps its place along the width when
            // the parent is resized. The y settings stay as they were.
            rt->setAnchors(Vec2(value, rt->anchorMin.y), Vec2(value, rt->anchorMax.y));
            rt->setAnchoredPosition(Vec2(0, rt->anchoredPosition.y));
        }
}

void Slider::follow(const Vec2& pixel) {
    auto* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    // The element's left and right edge through its middle, in the pointer's pixels.
    const ui::Rect r = rt->localRect();
    const Vec2 left = rt->toPixels().apply(Vec2(r.min.x, r.center().y));
    const Vec2 right = rt->toPixels().apply(Vec2(r.max.x, r.center().y));
    const Vec2 span = right - left;
    const float length2 = glm::dot(span, span);
    if (length2 < 1e-6f) return;
    // Projects onto the line from left to right, so a rotated slider works too. Left (100, 50),
    // right (300, 50) and a press at (150, 90) give 50 * 200 / 40000 = 0.25.
    const float v = std::clamp(glm::dot(pixel - left, span) / length2, 0.0f, 1.0f);
    if (v == value) return;
    value = v;
    show();
    // The value rides along as the argument of actions that have none of their own.
    ActionList actions = onChanged;
    // Fills in a copy: the argument in onChanged itself stays null, so the next change can put its
    // own value there.
    for (Action& a : actions)
        if (a.argument.isNull()) a.argument = Value(double(value));
    runActions(actions);
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (!interactable || !isActiveAndEnabled()) return;
    // The latest press owns the slider; an earlier finger's drags and release are then ignored.
    finger_ = e.finger;
    follow(e.position);
}

void Slider::onDrag(const PointerEvent& e, const Vec2&) {
    if (e.finger == finger_) follow(e.position);
}

void Slider::onPointerUp(const PointerEvent& e) {
    if (e.finger != finger_) return;
    finger_ = -1;
    ActionList actions = onReleased;
    for (Action& a : actions)
        if (a.argument.isNull()) a.argument = Value(double(value));
    runActions(actions);
}

}  // namespace zn
