/*
 * Turns pointer events on UI elements into input axes and keys. Pointer handlers only update each
 * control's state, and Update adds that state to its axes, so a control held still keeps
 * contributing. HoldButton's key and actions are the exception: they fire at the moment of press
 * or release. Disabling a control clears its state, so nothing stays held.
 */
#include "engine/ui/OnScreenControls.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace zn {

void Joystick::describe(Type<Joystick>& t) {
    t.field("knob", &Joystick::knob)
        .field("radius", &Joystick::radius)
        .field("deadZone", &Joystick::deadZone)
        .field("horizontalAxis", &Joystick::horizontalAxis)
        .field("verticalAxis", &Joystick::verticalAxis);
}
ZN_COMPONENT(Joystick)

void TouchPad::describe(Type<TouchPad>& t) {
    t.field("sensitivity", &TouchPad::sensitivity)
        .field("horizontalAxis", &TouchPad::horizontalAxis)
        .field("verticalAxis", &TouchPad::verticalAxis);
}
ZN_COMPONENT(TouchPad)

void SteeringWheel::describe(Type<SteeringWheel>& t) {
    t.field("maxAngle", &SteeringWheel::maxAngle)
        .field("returnSpeed", &SteeringWheel::returnSpeed)
        .field("axis", &SteeringWheel::axis)
        .field("value", &SteeringWheel::value);
}
ZN_COMPONENT(SteeringWheel)

void HoldButton::describe(Type<HoldButton>& t) {
    t.field("axis", &HoldButton::axis)
        .field("axisValue", &HoldButton::axisValue)
        .field("key", &HoldButton::key)
        .field("onDown", &HoldButton::onDown)
        .field("onUp", &HoldButton::onUp)
        .field("pressedColor", &HoldButton::pressedColor)
        .field("pressed", &HoldButton::pressed)
        .op("Press", &HoldButton::press)
        .op("Release", &HoldButton::release);
}
ZN_COMPONENT(HoldButton)

Vec2 pointInElement(Component& c, Vec2 px, bool* ok) {
    auto* rt = c.object().getComponent<RectTransform>();
    ui::Affine2 inv;
    // Fails without a RectTransform or when its map can't be inverted; callers must check ok,
    // because (0, 0) is also a valid point.
    const bool good = rt && rt->toPixels().inverse(inv);
    if (ok) *ok = good;
    return good ? inv.apply(px) : Vec2(0, 0);
}

// --- Joystick ---------------------------------------------------------------------------

void Joystick::follow(Vec2 px) {
    bool ok = false;
    const Vec2 local = pointInElement(*this, px, &ok);
    auto* rt = object().getComponent<RectTransform>();
    if (!ok || !rt) return;
    float r = radius > 0 ? radius : rt->size().x * 0.5f;
    // Written this way round so that a NaN radius is refused too.
    if (!(r > 0)) return;
    Vec2 v = (local - rt->localRect().center()) / r;
    const float len = glm::length(v);
    if (len > 1) v /= len;
    // Compares the length before clamping. With radius 50, an offset of (60, 80) has length 2 and
    // gives (0.6, 0.8), while (3, 0) has length 0.06 and gives zero at the default dead zone.
    // Values past the dead zone aren't rescaled, so output starts at about 0.1, not 0.
    value_ = len < deadZone ? Vec2(0, 0) : v;
    placeKnob();
}

void Joystick::placeKnob() {
    if (!knob) return;
    auto* rt = object().getComponent<RectTransform>();
    // Must use the same radius fallback as follow, or the knob would drift away from the finger.
    const float r = radius > 0 ? radius : (rt ? rt->size().x * 0.5f : 0);
    if (auto* krt = knob->getComponent<RectTransform>()) krt->setAnchoredPosition(value_ * r);
    else knob->transform().localPosition = Vec3(value_ * r, 0);
}

void Joystick::release() {
    finger_ = -1;
    value_ = {0, 0};
    placeKnob();
}

void Joystick::onPointerDown(const PointerEvent& e) {
    // The latest press takes the stick over; drags and lifts of an earlier finger are then
    // ignored.
    finger_ = e.finger;
    follow(e.position);
}
void Joystick::onDrag(const PointerEvent& e, const Vec2&) {
    if (e.finger == finger_) follow(e.position);
}
void Joystick::onPointerUp(const PointerEvent& e) {
    if (e.finger == finger_) release();
}

void Joystick::Update() {
    if (value_ == Vec2(0, 0)) return;
    if (!horizontalAxis.empty()) input().addAxisContribution(horizontalAxis, value_.x);
    if (!verticalAxis.empty()) input().addAxisContribution(verticalAxis, value_.y);
}

// --- TouchPad ---------------------------------------------------------------------------

void TouchPad::Update() {
    if (pending_ == Vec2(0, 0)) return;
    if (!horizontalAxis.empty()) input().addAxisContribution(horizontalAxis, pending_.x * sensitivity);
    if (!verticalAxis.empty()) input().addAxisContribution(verticalAxis, pending_.y * sensitivity);
    // Drags add up between updates and are spent once. Deltas of 3 and 5 pixels at sensitivity 0.1
    // contribute 0.8.
    pending_ = {0, 0};
}

// --- SteeringWheel ----------------------------------------------------------------------

void SteeringWheel::turn(float degrees) {
    // The sign of maxAngle is ignored, and zero or NaN falls back to 180.
    const float limit = std::fabs(maxAngle) > 0 ? std::fabs(maxAngle) : 180.0f;
    if (std::isfinite(degrees)) angle_ = std::clamp(angle_ + degrees, -limit, limit);
    value = std::clamp(angle_ / limit, -1.0f, 1.0f);
    show();
}

// Positive rotation about z is anticlockwise, while angle_ counts clockwise, hence the minus.
void SteeringWheel::show() { transform().localRotation = glm::angleAxis(-angle_ * kDeg2Rad, Vec3(0, 0, 1)); }

void SteeringWheel::onPointerDown(const PointerEvent& e) {
    finger_ = e.finger;
    // Makes the drag call below record a starting direction without turning, so grabbing the wheel
    // anywhere doesn't make it jump.
    haveDir_ = false;
    onDrag(e, {0, 0});
}

void SteeringWheel::onDrag(const PointerEvent& e, const Vec2&) {
    if (e.finger != finger_) return;
    // The wheel's centre in render pixels; the pointer's direction from it, unrotated.
    auto* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    const Vec2 d = e.position - rt->pixelCenter();
    // Too close to the centre there is no usable direction, and normalizing could divide by zero;
    // the last direction is kept.
    if (glm::length(d) < 1e-3f) return;
    const Vec2 dir = glm::normalize(d);
    if (haveDir_) {
        // Clockwise turn from the last direction to this one.
        const float cross = lastDir_.x * dir.y - lastDir_.y * dir.x;
        const float dot = glm::dot(lastDir_, dir);
        // From (0, 1) to (1, 0) cross is -1 and dot is 0, so atan2 gives -90 degrees and the wheel
        // turns +90. Adding up small turns lets it pass half a circle without wrapping when
        // maxAngle allows.
        turn(-std::atan2(cross, dot) * kRad2Deg);
    }
    lastDir_ = dir;
    haveDir_ = true;
}

void SteeringWheel::onPointerUp(const PointerEvent& e) {
    // The angle is left alone here; Update springs it back once no finger holds the wheel.
    if (e.finger == finger_) finger_ = -1;
}

void SteeringWheel::OnDisable() {
    finger_ = -1;
    angle_ = 0;
    value = 0;
    show();
}

void SteeringWheel::Update() {
    if (finger_ < 0 && angle_ != 0) {
        const float back = std::max(returnSpeed, 0.0f) * time().unscaledDeltaTime;
        // Never steps past the middle: with 5 degrees left and a step of 6.4, it turns by 5 and
        // lands on 0. Unscaled time keeps this going while game time is stopped.
        turn(angle_ > 0 ? -std::min(back, angle_) : std::min(back, -angle_));
    }
    if (!axis.empty() && value != 0) input().addAxisContribution(axis, value);
}

// --- HoldButton -------------------------------------------------------------------------

void HoldButton::tint(const Color& c) {
    for (Graphic* g : object().getComponents<Graphic>()) g->tint = c;
}

void HoldButton::press() {
    // onDrag calls this for every move inside the button, so repeats must do nothing.
    if (pressed || !isActiveAndEnabled()) return;
    pressed = true;
    tint(pressedColor);
    if (!key.empty()) input().keyDown(key);
    // Runs a copy, so an action that edits onDown doesn't change the list being run. The pressed
    // flag is already set, so an action that calls press again has no effect.
    const ActionList actions = onDown;
    runActions(actions);
}

void HoldButton::release() {
    // Unlike press, this doesn't ask whether the component is active, because OnDisable relies on
    // it to let go of the key.
    if (!pressed) return;
    pressed = false;
    tint({1, 1, 1, 1});
    if (!key.empty()) input().keyUp(key);
    const ActionList actions = onUp;
    runActions(actions);
}

void HoldButton::onDrag(const PointerEvent& e, const Vec2&) {
    auto* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    if (rt->contains(e.position)) press();
    else release();
}

void HoldButton::Update() {
    if (pressed && !axis.empty()) input().addAxisContribution(axis, axisValue);
}

}  // namespace zn
