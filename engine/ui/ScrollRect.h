#pragma once
// A view onto a larger "content" element that scrolls by dragging or by code.
// "horizontalNormalizedPosition" 0 shows the content's left end, 1 its right end (and
// "verticalNormalizedPosition" 0 the bottom, 1 the top); both are kept within 0..1. Put a
// RectMask on the same object to hide what lies outside the view. Presses that land on
// buttons inside the content go to the buttons and do not scroll.
#include "engine/core/Component.h"
#include "engine/core/Pointer.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ScrollRect : public Component, public PointerHandler {
public:
    static void describe(Type<ScrollRect>& t);

    Object* content = nullptr;
    bool horizontal = true;
    bool vertical = false;
    float horizontalNormalizedPosition = 0;
    float verticalNormalizedPosition = 1;

    void onDrag(const PointerEvent& e, const Vec2& delta) override;
    void LateUpdate() override { apply(); }
    // Places the content for the current positions now.
    void apply();

private:
    Vec2 scrollRange() const;  // how far the content can move, canvas units
};

}  // namespace zn
