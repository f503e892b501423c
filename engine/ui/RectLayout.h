#pragma once
// The arithmetic of UI rectangles: anchors, pivot and offsets, and the 2D affine maps that
// place an element on the canvas. Plain functions, no GL and no scene, so layout and
// hit-testing work the same in headless runs.
#include "engine/core/Math.h"

namespace zn::ui {

struct Rect {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// What a RectTransform says about its element, relative to its parent's rectangle.
struct RectSpec {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot relative to the anchor reference point
    Vec2 sizeDelta{100, 100};     // size minus the distance between the anchors
};

// Where the element lands in its parent's local space (whose origin is the parent's pivot).
struct RectPlacement {
    Vec2 pivotInParent{0, 0};  // the element's local origin
    Vec2 size{0, 0};
    Rect local;                // the element's rectangle around its own pivot
};

RectPlacement place(const RectSpec& rect, const Rect& parentLocal);
// The anchor reference point: where anchoredPosition (0, 0) puts the pivot.
Vec2 anchorReference(const RectSpec& rect, const Rect& parentLocal);

// Edges relative to the anchors: offsetMin is the lower-left corner minus the lower-left
// anchor, offsetMax the upper-right corner minus the upper-right anchor.
Vec2 offsetMin(const RectSpec& rect);
Vec2 offsetMax(const RectSpec& rect);
void setOffsets(RectSpec& rect, Vec2 offsetMin, Vec2 offsetMax);

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 rotate(float radians);
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    // False when the map is degenerate (a zero scale): nothing can be hit then.
    bool inverse(Affine2& out) const;
};

// The local map of an element: move to its pivot, turn about z, scale.
Affine2 localAffine(Vec2 pivotInParent, float rotationZ, Vec2 scale);

}  // namespace zn::ui
