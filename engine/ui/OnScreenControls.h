#pragma once
// On-screen touch controls. Each is a UI element (RectTransform and an Image) that takes
// presses through the UI and feeds zn::Input, so game code reads the same axes and
// buttons whatever the device.
//
//   Joystick       movement stick: "Horizontal"/"Vertical" from the knob's offset
//   TouchPad       camera drag area: "Mouse X"/"Mouse Y" from the drag
//   SteeringWheel  a wheel turned by dragging round its centre: value -1..1, springs back
//   HoldButton     held down: adds "axisValue" to "axis" and/or holds the key "key"
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Pointer.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class RectTransform;

// Render pixels to the element's own rectangle coordinates (canvas units around its pivot).
Vec2 pointInElement(Component& c, Vec2 renderPixel, bool* ok = nullptr);

class Joystick : public Component, public PointerHandler {
public:
    static void describe(Type<Joystick>& t);
    Object* knob = nullptr;  // moved with the stick
    float radius = 0;        // canvas units; 0: half the element's width
    float deadZone = 0.1f;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    Vec2 value() const { return value_; }
    bool held() const { return finger_ >= 0; }

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e, const Vec2& delta) override;
    void onPointerUp(const PointerEvent& e) override;
    void Update() override;
    void OnDisable() override { release(); }

private:
    void follow(Vec2 renderPixel);
    void release();
    void placeKnob();
    Vec2 value_{0, 0};
    int finger_ = -1;
};

class TouchPad : public Component, public PointerHandler {
public:
    static void describe(Type<TouchPad>& t);
    float sensitivity = 0.1f;  // axis units per render pixel of drag
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";

    bool dragging() const { return dragging_; }
    void onPointerDown(const PointerEvent&) override { dragging_ = true; }
    void onDrag(const PointerEvent&, const Vec2& delta) override { pending_ += delta; }
    void onPointerUp(const PointerEvent&) override { dragging_ = false; }
    void Update() override;
    void OnDisable() override { dragging_ = false; pending_ = {0, 0}; }

private:
    Vec2 pending_{0, 0};
    bool dragging_ = false;
};

class SteeringWheel : public Component, public PointerHandler {
public:
    static void describe(Type<SteeringWheel>& t);
    float maxAngle = 180;     // degrees either way for a full -1 / 1
    float returnSpeed = 400;  // degrees per second back to the middle when let go
    std::string axis;         // when set, the value is added to this axis too
    float value = 0;          // -1 (full left) .. 1 (full right)

    float angle() const { return angle_; }
    bool held() const { return finger_ >= 0; }

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e, const Vec2& delta) override;
    void onPointerUp(const PointerEvent& e) override;
    void Update() override;
    void OnDisable() override;

    // Turns the wheel by degrees (positive: clockwise, to the right), clamped.
    void turn(float degrees);

private:
    void show();
    float angle_ = 0;  // clockwise degrees
    Vec2 lastDir_{0, 1};
    bool haveDir_ = false;
    int finger_ = -1;
};

class HoldButton : public Component, public PointerHandler {
public:
    static void describe(Type<HoldButton>& t);
    std::string axis;      // e.g. "Horizontal"
    float axisValue = 1;   // e.g. -1 for a steer-left button
    std::string key;       // e.g. "Fire1"
    ActionList onDown, onUp;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    bool pressed = false;  // held down now (read by name, e.g. by pedals)

    bool held() const { return pressed; }
    void onPointerDown(const PointerEvent&) override { press(); }
    // A finger that slides off lets go, as a real button would; sliding back on presses again.
    void onDrag(const PointerEvent& e, const Vec2& delta) override;
    void onPointerUp(const PointerEvent&) override { release(); }
    void Update() override;
    void OnDisable() override { release(); }

    void press();
    void release();

private:
    void tint(const Color& c);
};

}  // namespace zn
