// On-screen controls feeding the named axes and buttons through the real pointer path.
#include <gtest/gtest.h>

#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/UiFixture.h"

namespace zn::test {
namespace {

// Stick centred at (200, 200), radius 100; wheel centred at (1244, 200); steering and
// fire buttons; a camera drag area over the upper right.
const char* kHud = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Stick", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200], "sizeDelta": [200, 200]},
    {"type": "Image", "sprite": "circle"}, {"type": "Joystick", "knob": "Knob"}], "children": [
    {"id": "Knob", "name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image", "sprite": "circle"}]}]},
  {"name": "Wheel", "components": [
    {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-200, 200], "sizeDelta": [200, 200]},
    {"type": "Image", "sprite": "ring"}, {"type": "SteeringWheel", "maxAngle": 180, "returnSpeed": 360}]},
  {"name": "Left", "components": [
    {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [-100, 60], "sizeDelta": [80, 80]},
    {"type": "Image"}, {"type": "HoldButton", "axis": "Horizontal", "axisValue": -1}]},
  {"name": "Fire", "components": [
    {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [100, 60], "sizeDelta": [80, 80]},
    {"type": "Image"}, {"type": "HoldButton", "key": "Fire1"}]},
  {"name": "Pad", "components": [
    {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]},
    {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "TouchPad", "sensitivity": 0.1}]}]}]})";

// Loads the HUD into the UiTest scene, so the tests can put fingers or the mouse on known pixels,
// run frames and read the result through the named axes and buttons. A control needs two frames to
// reach an axis: in the first the press lands and the control adds its contribution, in the second
// that contribution becomes readable. A button shows its change within one frame, which is why
// several checks follow a single frames(1). The controls share one Input, so some tests also check
// that one finger leaves the other control alone.
class ControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        loadText(kHud);
        frames(1);
    }
};

TEST_F(ControlsTest, StickFeedsHorizontalAndVertical) {
    // Offsets are pixels from the stick's centre and the expected axes are offset / 100, the
    // radius. {60, 80} has length 100, so it lies on the rim and passes as 0.6 and 0.8, while
    // {300, 0} is cut back to length 100 and gives 1.
    struct Case {
        Vec2 offset;
        float h, v;
    } cases[] = {
        {{50, 0}, 0.5f, 0},
        {{0, -100}, 0, -1},
        {{300, 0}, 1, 0},                  // dragged past the rim: clamped to the rim
        {{60, 80}, 0.6f, 0.8f},
        {{5, 0}, 0, 0},                    // inside the dead zone
    };
    auto* stick = obj("Canvas/Stick")->getComponent<Joystick>();
    for (const Case& c : cases) {
        // The finger goes down inside the stick and then moves. {300, 0} ends at x = 500, well
        // outside the stick's rectangle, and the stick must keep following because the press began
        // on it.
        input().fingerDown(1, {200, 200});
        input().fingerMove(1, Vec2(200, 200) + c.offset);
        frames(2);  // the press lands, then the contribution is read
        EXPECT_NEAR(input().getAxis("Horizontal"), c.h, 1e-4) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(input().getAxis("Vertical"), c.v, 1e-4) << c.offset.x << "," << c.offset.y;
        // The knob shows what the axis reports, not where the finger is: it stops at 100 for {300,
        // 0} and stays at 0 inside the dead zone.
        EXPECT_NEAR(obj("Canvas/Stick/Knob")->getComponent<RectTransform>()->anchoredPosition.x, c.h * 100, 1e-3);
        input().fingerUp(1, Vec2(200, 200) + c.offset);
        frames(2);
        EXPECT_FALSE(stick->held());
        EXPECT_EQ(input().getAxis("Horizontal"), 0.0f) << "released: back to rest";
    }
}

TEST_F(ControlsTest, TwoFingersDriveTwoControls) {
    input().fingerDown(1, {200, 200});
    input().fingerMove(1, {150, 200});
    // The button is anchored to the middle of the 1444-wide target, so its centre is 722 + 100 =
    // 822, and its square covers x 782 to 862 and y 20 to 100.
    input().fingerDown(2, {822, 60});  // the fire button
    frames(2);
    EXPECT_NEAR(input().getAxis("Horizontal"), -0.5f, 1e-4);
    EXPECT_TRUE(input().getButton("Fire1"));
    input().fingerUp(2, {822, 60});
    frames(1);
    EXPECT_FALSE(input().getButton("Fire1"));
    // The stick finger has not moved for two frames, yet a contribution lasts one frame, so a held
    // stick has to add its value again even without new pointer events.
    EXPECT_NEAR(input().getAxis("Horizontal"), -0.5f, 1e-4) << "the stick finger still holds";
}

TEST_F(ControlsTest, AFingerSlidingOffAButtonLetsGoAndSlidingBackPresses) {
    input().fingerDown(1, {200, 200});
    input().fingerMove(1, {250, 200});  // the stick, held all along
    input().fingerDown(2, {822, 60});    // the fire button
    frames(2);
    ASSERT_TRUE(input().getButton("Fire1"));
    // The finger stays down 60 pixels above the button's top edge, so the release comes from
    // leaving the rectangle. Going back to (830, 70) presses again without a new finger down.
    input().fingerMove(2, {822, 160});  // off the top of the button
    frames(1);
    EXPECT_FALSE(input().getButton("Fire1")) << "slid off: released";
    EXPECT_NEAR(input().getAxis("Horizontal"), 0.5f, 1e-4) << "the other finger is untouched";
    input().fingerMove(2, {830, 70});
    frames(1);
    EXPECT_TRUE(input().getButton("Fire1")) << "slid back on: pressed again";
    input().fingerUp(2, {830, 70});
    frames(1);
    EXPECT_FALSE(input().getButton("Fire1"));
}

TEST_F(ControlsTest, SteeringWheelTurnsClampsAndReturns) {
    auto* wheel = obj("Canvas/Wheel")->getComponent<SteeringWheel>();
    const Vec2 c{1244, 200};
    input().fingerDown(1, c + Vec2(0, 80));  // top of the wheel
    frames(1);
    input().fingerMove(1, c + Vec2(80, 0));  // a quarter turn clockwise
    frames(1);
    EXPECT_NEAR(wheel->value, 0.5f, 1e-3) << "90 of 180 degrees to the right";
    // The turn is sent in quarter steps because positions alone cannot tell three quarters
    // clockwise from one quarter back. With the first quarter they add up to 360 degrees, twice
    // the limit of 180.
    input().fingerMove(1, c + Vec2(0, -80));
    input().fingerMove(1, c + Vec2(-80, 0));
    input().fingerMove(1, c + Vec2(0, 80));
    frames(1);
    EXPECT_EQ(wheel->value, 1.0f) << "clamped at full right";
    input().fingerUp(1, c + Vec2(0, 80));
    // At 360 degrees per second, 0.25 s takes off 90, so 180 - 90 = 90 reads as 0.5. This needs
    // the clamp to act on the stored angle: a wheel that remembered 360 would still read 1 here.
    frames(1, 0.25f);  // 90 degrees back
    EXPECT_NEAR(wheel->value, 0.5f, 1e-3);
    // One more second is worth 360 degrees with 90 left to go, so the return has to stop at the
    // middle instead of swinging left.
    frames(4, 0.25f);
    EXPECT_EQ(wheel->value, 0.0f) << "back in the middle, not past it";
    // Left turns are negative.
    wheel->turn(-400);
    EXPECT_EQ(wheel->value, -1.0f);
}

TEST_F(ControlsTest, SteeringButtonFeedsHorizontal) {
    input().setPointer({622, 60}, true);  // the mouse on the left button
    frames(2);
    EXPECT_EQ(input().getAxis("Horizontal"), -1.0f);
    input().setPointer({622, 60}, false);
    frames(2);
    EXPECT_EQ(input().getAxis("Horizontal"), 0.0f);
    // Scripts press it the same way.
    auto* left = obj("Canvas/Left")->getComponent<HoldButton>();
    // A direct call skips the hit test, and the button stays pressed because no release follows.
    left->onPointerDown({});
    frames(2);
    EXPECT_EQ(input().getAxis("Horizontal"), -1.0f);
    EXPECT_EQ(left->type()->field("pressed")->write(*left), Value(true)) << "pedals read it by name";
    // No pointer release arrives here, so deactivation itself has to drop the press. The two
    // frames let the last contribution run out.
    obj("Canvas/Left")->SetActive(false);
    frames(2);
    EXPECT_EQ(input().getAxis("Horizontal"), 0.0f) << "hiding a held button releases it";
}

TEST_F(ControlsTest, TouchPadDragFeedsMouseAxes) {
    input().fingerDown(3, {1000, 500});
    // The press gets a frame of its own, so the next move is a drag from a known start: (30, -20)
    // pixels times the sensitivity of 0.1 gives 3 and -2.
    frames(1);
    input().fingerMove(3, {1030, 480});
    frames(2);
    EXPECT_NEAR(input().getAxis("Mouse X"), 3.0f, 1e-4);
    EXPECT_NEAR(input().getAxis("Mouse Y"), -2.0f, 1e-4);
    // The finger is still down, but the pad reports motion where the stick reports position, so a
    // frame without a move reads 0.
    frames(1);
    EXPECT_EQ(input().getAxis("Mouse X"), 0.0f) << "no motion, no turn";
}

}  // namespace
}  // namespace zn::test
