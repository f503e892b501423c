/*
 * Works out where a UI rectangle lands in its parent and composes the maps that carry it to the
 * canvas. place gives the pivot and the rectangle around it; localAffine turns that pivot, a
 * rotation and a scale into a map, and products of maps chain child to parent.
 */
#include "engine/ui/RectLayout.h"

#include <cmath>

namespace zn::ui {

Vec2 anchorReference(const RectSpec& s, const Rect& parent) {
    const Vec2 psize = parent.size();
    const Vec2 aMin = parent.min + s.anchorMin * psize;
    const Vec2 aMax = parent.min + s.anchorMax * psize;
    return aMin + (aMax - aMin) * s.pivot;
}

RectPlacement place(const RectSpec& s, const Rect& parent) {
    const Vec2 psize = parent.size();
    const Vec2 aMin = parent.min + s.anchorMin * psize;
    const Vec2 aMax = parent.min + s.anchorMax * psize;
    RectPlacement p;
    // A negative size (offsets crossed over) draws and hits nothing rather than inverting.
    p.size = glm::max(aMax - aMin + s.sizeDelta, Vec2(0, 0));
    p.pivotInParent = aMin + (aMax - aMin) * s.pivot + s.anchoredPosition;
    p.local.min = -s.pivot * p.size;
    p.local.max = (Vec2(1, 1) - s.pivot) * p.size;
    return p;
}

Vec2 offsetMin(const RectSpec& s) { return s.anchoredPosition - s.sizeDelta * s.pivot; }
Vec2 offsetMax(const RectSpec& s) { return s.anchoredPosition + s.sizeDelta * (Vec2(1, 1) - s.pivot); }

void setOffsets(RectSpec& s, Vec2 omin, Vec2 omax) {
    s.sizeDelta = omax - omin;
    // The size must be set first, since the pivot's place depends on it. This undoes offsetMin and
    // offsetMax exactly, apart from rounding.
    s.anchoredPosition = omin + s.sizeDelta * s.pivot;
}

Affine2 Affine2::rotate(float r) {
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

bool Affine2::inverse(Affine2& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    // Undoes the translation through the already inverted linear part.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

Affine2 localAffine(Vec2 pivotInParent, float rotationZ, Vec2 scale) {
    // Read right to left for a point: scaled, then turned, then moved, so the pivot stays fixed.
    Affine2 m = Affine2::translate(pivotInParent);
    if (rotationZ != 0) m = m * Affine2::rotate(rotationZ);
    if (scale != Vec2(1, 1)) m = m * Affine2::scale(scale);
    return m;
}

}  // namespace zn::ui
