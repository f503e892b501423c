#pragma once
// A horizontal slider a finger or the mouse drags (a volume, say). Pressing or dragging
// along the element sets `value` (0 at its left edge .. 1 at its right); the "fill" object's
// Image fills that far and the "handle" object sits there. "onChanged" runs on every change
// with the new value as its argument (an action with an argument of its own keeps that);
// "onReleased" runs when the finger lets go, where a store write belongs.
#include "engine/core/Component.h"
#include "engine/core/Pointer.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Slider : public Component, public PointerHandler {
public:
    static void describe(Type<Slider>& t);

    float value = 1;
    bool interactable = true;
    Object* fill = nullptr;    // an Image filled horizontally to the value
    Object* handle = nullptr;  // a child placed at the value along the width
    ActionList onChanged, onReleased;

    // Sets the value (clamped to 0..1) and shows it, without running the actions: for
    // showing a stored setting (op "SetValue").
    void SetValue(float v);

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e, const Vec2& delta) override;
    void onPointerUp(const PointerEvent& e) override;
    void OnEnable() override { show(); }

private:
    void follow(const Vec2& pixel);
    void show();
    int finger_ = -1;
};

}  // namespace zn
