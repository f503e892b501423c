/*
 * Keeps two descriptions of a UI element in step, anchored position with size and the pair of edge
 * offsets, and also the Transform's local position. The fields are public, so syncFields compares
 * the offsets with those last seen to find which description changed. layout does the same for
 * local position, then writes the computed place back.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Object.h"

namespace zn {

void RectTransform::describe(Type<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("offsetMin", &RectTransform::offsetMin)
        .field("offsetMax", &RectTransform::offsetMax)
        .field("alpha", &RectTransform::groupAlpha);
}
ZN_COMPONENT(RectTransform)

void RectTransform::Awake() {
    syncFields();
    // From here on a moved localPosition means someone moved the element.
    lastLocal_ = Vec2(transform().localPosition);
    haveLocal_ = true;
}

void RectTransform::offsetsFromPosition() {
    ui::RectSpec s{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    offsetMin = ui::offsetMin(s);
    offsetMax = ui::offsetMax(s);
}

void RectTransform::syncFields() {
    // Changed offsets win over a position or size changed since the last sync.
    if (offsetMin != seenMin_ || offsetMax != seenMax_) {
        ui::RectSpec s{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
        ui::setOffsets(s, offsetMin, offsetMax);
        anchoredPosition = s.anchoredPosition;
        sizeDelta = s.sizeDelta;
    } else {
        offsetsFromPosition();  // also follows a changed pivot
    }
    seenMin_ = offsetMin;
    seenMax_ = offsetMax;
}

ui::RectSpec RectTransform::layoutSpec() {
    syncFields();
    return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    syncFields();
    anchorMin = min;
    anchorMax = max;
    syncFields();
}
void RectTransform::setAnchoredPosition(Vec2 p) {
    // Settles earlier direct writes first. Otherwise a pending offset edit would win in the second
    // sync and overwrite the new position; the other setters do the same.
    syncFields();
    anchoredPosition = p;
    syncFields();
}
void RectTransform::setSizeDelta(Vec2 s) {
    syncFields();
    sizeDelta = s;
    syncFields();
}
void RectTransform::setOffsetMin(Vec2 o) {
    syncFields();
    offsetMin = o;
    syncFields();
}
void RectTransform::setOffsetMax(Vec2 o) {
    syncFields();
    offsetMax = o;
    syncFields();
}
void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {0, 0};
    offsetMax = {0, 0};
    // Zero offsets may equal the ones last seen, which would let the old sizeDelta win.
    seenMin_ = {1e30f, 1e30f};  // make the offsets win
    syncFields();
}

ui::RectPlacement RectTransform::layout(const ui::Rect& parentLocal) {
    syncFields();
    Vec3& lp = transform().localPosition;
    if (haveLocal_ && Vec2(lp) != lastLocal_) {
        // Moved through the Transform (a tween, a script): take the new place.
        ui::RectSpec s{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
        // Solves place for the anchored position, so the pivot lands where the element was moved:
        // local x 30 with the reference at 10 gives 20.
        anchoredPosition = Vec2(lp) - ui::anchorReference(s, parentLocal);
        syncFields();
    }
    const ui::RectPlacement p = ui::place({anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}, parentLocal);
    lp.x = p.pivotInParent.x;
    lp.y = p.pivotInParent.y;
    // Remembers our own write, so the next layout doesn't take it for an outside move. Depth in
    // lp.z is left alone.
    lastLocal_ = p.pivotInParent;
    haveLocal_ = true;
    return p;
}

bool RectTransform::contains(Vec2 px) const {
    ui::Affine2 inv;
    // Testing in the element's own space handles turned elements; a map with no inverse contains
    // nothing.
    return toPixels_.inverse(inv) && local_.contains(inv.apply(px));
}

float uiRotationZ(const Quat& q) {
    // Returns an exact 0 for no rotation, which lets localAffine skip the turn.
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    return std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
}

}  // namespace zn
