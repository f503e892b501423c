#pragma once
// What a pointer (touch, mouse, or a scripted press) does to a UI element. UI components
// implement it; the UI raycast and the headless script's "press"/"down"/"up" call it.
#include "engine/core/Math.h"

namespace zn {

struct PointerEvent {
    Vec2 position{0, 0};  // canvas pixels, origin bottom left
    int finger = 0;       // 0 for the mouse
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&, const Vec2& /*delta*/) {}
};

}  // namespace zn
