#pragma once
// The layout rectangle of a UI element, relative to its parent's: anchors, pivot and
// offsets. The object's Transform keeps the element's pivot in the parent's space (its
// localPosition), so position tweens and scripts that move a UI object move the element;
// rotation about z and scale act around the pivot.
//
// Fields in files: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta",
// "offsetMin", "offsetMax". When a file (or a script) sets the offsets they win over
// anchoredPosition and sizeDelta; each pair is kept in step with the other.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectLayout.h"

namespace zn {

class RectTransform : public Component {
public:
    static void describe(Type<RectTransform>& t);
    void Awake() override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 offsetMin{-50, -50};
    Vec2 offsetMax{50, 50};
    // Multiplies the opacity of this element and everything under it (fade tweens).
    float groupAlpha = 1;

    void setAnchors(Vec2 min, Vec2 max);
    void setAnchoredPosition(Vec2 p);
    void setSizeDelta(Vec2 s);
    void setOffsetMin(Vec2 o);
    void setOffsetMax(Vec2 o);
    // Anchors at both corners of the parent and zero offsets: fills the parent.
    void stretchToParent();

    // --- the last layout ---
    ui::Rect localRect() const { return local_; }            // around the pivot, canvas units
    Vec2 size() const { return local_.size(); }
    const ui::Affine2& toPixels() const { return toPixels_; }  // local to render pixels
    Vec2 pixelCenter() const { return toPixels_.apply(local_.center()); }
    bool contains(Vec2 renderPixel) const;

    // Called by the layout pass: places the element in its parent's rectangle.
    ui::RectPlacement layout(const ui::Rect& parentLocal);
    void setLayoutResult(const ui::Rect& local, const ui::Affine2& toPixels) { local_ = local; toPixels_ = toPixels; }
    ui::RectSpec layoutSpec();

private:
    void syncFields();
    void offsetsFromPosition();
    // What the fields held at the last sync, to see which ones were set since.
    Vec2 seenMin_{-50, -50}, seenMax_{50, 50};
    Vec2 lastLocal_{0, 0};
    bool haveLocal_ = false;
    ui::Rect local_;
    ui::Affine2 toPixels_;
};

// Rotation of a UI element about the view axis, in radians.
float uiRotationZ(const Quat& q);

}  // namespace zn
