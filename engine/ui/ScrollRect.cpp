/*
 * Turns drags into normalized scroll positions and those positions into the content's
 * localPosition. onDrag changes the two numbers; apply, which also runs in LateUpdate, clamps them
 * and moves the content, so a position written by code takes effect the same way. Both work from
 * the rectangle sizes of the last layout.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace zn {


void ScrollRect::describe(Type<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition)
        .field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
}
ZN_COMPONENT(ScrollRect)

Vec2 ScrollRect::scrollRange() const {
    auto* view = object().getComponent<RectTransform>();
    auto* rt = content ? content->getComponent<RectTransform>() : nullptr;
    if (!view || !rt) return {0, 0};
    // Zero on an axis where the content fits the view: onDrag then leaves that axis alone, and
    // apply puts the content at the view's left or bottom edge.
    return glm::max(rt->size() - view->size(), Vec2(0, 0));
}

void ScrollRect::onDrag(const PointerEvent&, const Vec2& delta) {
    auto* view = object().getComponent<RectTransform>();
    if (!view) return;
    // Pixels to canvas units of the view.
    const ui::Affine2& m = view->toPixels();
    // The root of the determinant is the scale in pixels per canvas unit, whatever the rotation.
    // With k = 2 and a range of 300, a drag of -60 pixels adds 0.1.
    const float k = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (!(k > 0)) return;
    const Vec2 range = scrollRange();
    // Dragging the content left shows more of its right end.
    if (horizontal && range.x > 0) horizontalNormalizedPosition -= delta.x / k / range.x;
    if (vertical && range.y > 0) verticalNormalizedPosition -= delta.y / k / range.y;
    apply();
}

void ScrollRect::apply() {
    // A non-finite position returns to its default end, left here and top below, before it can
    // reach the transform.
    horizontalNormalizedPosition = std::isfinite(horizontalNormalizedPosition) ? clamp01(horizontalNormalizedPosition) : 0;
    verticalNormalizedPosition = std::isfinite(verticalNormalizedPosition) ? clamp01(verticalNormalizedPosition) : 1;
    auto* view = object().getComponent<RectTransform>();
    auto* rt = content ? content->getComponent<RectTransform>() : nullptr;
    if (!view || !rt) return;
    // Content edges against the view's: left edge at the view's left at 0, right edge at
    // the view's right at 1 (bottom and top likewise).
    const ui::Rect v = view->localRect();
    const Vec2 size = rt->size(), range = scrollRange();
    const ui::RectSpec s = rt->layoutSpec();
    Vec2 pivotPos = Vec2(rt->transform().localPosition);
    // localPosition holds the pivot, so the pivot's share of the size is added to the wanted left
    // edge. With the view's left at -100, range 300, position 0.5, size 500 and pivot 0.5: -100 -
    // 150 + 250 = 0.
    if (horizontal) pivotPos.x = v.min.x - horizontalNormalizedPosition * range.x + s.pivot.x * size.x;
    if (vertical) pivotPos.y = v.min.y - verticalNormalizedPosition * range.y + s.pivot.y * size.y;
    rt->transform().localPosition.x = pivotPos.x;
    rt->transform().localPosition.y = pivotPos.y;
}

}  // namespace zn
