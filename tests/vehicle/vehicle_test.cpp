// The vehicle kit in a loaded scene: a driven car accelerates and steers by the axes;
// a parked one (kinematic body, components disabled) stays exactly where it stands.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// The road box is 1 high around y = -0.5, which puts its top at y = 0; the car starts above it and
// drops onto its wheels.
const char* kStreet = R"({"objects": [
  {"name": "road", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "car", "tag": "PlayerCar", "position": [0, 1.0, 0], "components": [
     {"type": "Rigidbody", "mass": 1000},
     {"type": "BoxCollider", "size": [1.8, 0.8, 4.2]},
     {"type": "VehicleController"},
     {"type": "VehicleInput"}]},
  {"name": "CarCamera", "position": [0, 5, -10], "components": [{"type": "VehicleCamera", "target": "car"}]}
]})";

// Gives each test a car already at rest on the road, with both axes under the test's control.
class VehicleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addSimulationSystems(*engine);
        loadText(kStreet);
        car = scene().find("car");
        // This hook is static and outlives a test, so it is cleared before the first step here and
        // again in TearDown, where it may still hold a lambda that refers to a finished test's
        // local variable.
        VehicleInput::steeringWheelSelected = nullptr;
        steps(60);  // settle on the suspension
    }
    void TearDown() override {
        VehicleInput::steeringWheelSelected = nullptr;
        EngineTest::TearDown();
    }
    // A step is one frame of 0.02 seconds, so 50 steps make a second.
    void steps(int n) { frames(n, 0.02f); }
    // The overrides stay in force over the following steps until they are set again.
    void axes(float vertical, float horizontal) {
        input().setAxisOverride("Vertical", vertical);
        input().setAxisOverride("Horizontal", horizontal);
    }
    Object* car = nullptr;
};

TEST_F(VehicleTest, DrivenCarAcceleratesAndTurnsRight) {
    // Taken after the settling in SetUp, so the drop onto the suspension does not count as
    // movement.
    const Vec3 start = car->transform().position();
    EXPECT_GT(start.y, 0.4f) << "the wheels hold the body above the road";
    axes(1, 0);
    steps(150);
    auto* ctl = car->getComponent<VehicleController>();
    EXPECT_GT(ctl->speed(), 8.0f);
    EXPECT_GT(car->transform().position().z - start.z, 10.0f);
    EXPECT_NEAR(car->transform().position().x, start.x, 0.5f) << "straight ahead";
    const float yawBefore = car->transform().eulerAngles().y;
    axes(0.5f, 1);
    steps(60);
    const float turned = deltaAngle(yawBefore, car->transform().eulerAngles().y);
    EXPECT_GT(turned, 15.0f) << "positive steering turns right (clockwise from above)";
    // Pulling back brakes to a stop, then reverses.
    axes(-1, 0);
    // Stays -1 if the car never slows below 0.5 within 200 steps (4 seconds), which the check
    // after the loop reports.
    int stopped = -1;
    for (int i = 0; i < 200 && stopped < 0; ++i) {
        steps(1);
        if (ctl->speed() < 0.5f) stopped = i;
    }
    EXPECT_GE(stopped, 0);
    // The axis is still held back, so the same input that braked the car now has 2 seconds to
    // reverse it; speed() is negative when moving backwards.
    steps(100);
    EXPECT_EQ(ctl->brake, 0.0f) << "no brake once stopped";
    EXPECT_LT(ctl->speed(), -2.0f);
}

TEST_F(VehicleTest, ParkedCarStaysExactlyWhereItStands) {
    // The car is driving and turning when it gets parked, so any motion carried over would show in
    // the checks.
    axes(1, 0.3f);
    steps(60);
    // Park as the game does: kinematic body, behaviours off.
    car->getComponent<Rigidbody>()->isKinematic = true;
    car->getComponent<VehicleController>()->setEnabled(false);
    car->getComponent<VehicleInput>()->setEnabled(false);
    // One step lets the parked state take hold before the pose is recorded.
    steps(1);
    const Vec3 parked = car->transform().position();
    const Quat turned = car->transform().rotation();
    steps(200);
    // Compared without a tolerance on purpose: even a tiny drift over the 200 steps fails.
    EXPECT_EQ(car->transform().position(), parked);
    EXPECT_EQ(car->transform().rotation(), turned);
    // Driven again: it moves off.
    car->getComponent<Rigidbody>()->isKinematic = false;
    car->getComponent<VehicleController>()->setEnabled(true);
    car->getComponent<VehicleInput>()->setEnabled(true);
    axes(1, 0);
    steps(100);
    EXPECT_GT(distance(car->transform().position(), parked), 3.0f);
}

TEST_F(VehicleTest, DisabledControllerHoldsADynamicCarOnItsBrakes) {
    // The body stays dynamic and VehicleInput stays on, so full throttle is requested while only
    // the controller is off.
    car->getComponent<VehicleController>()->setEnabled(false);
    axes(1, 0);
    const Vec3 before = car->transform().position();
    steps(100);
    // Unlike the kinematic car above, this one is still simulated, so it is allowed a small shift.
    EXPECT_LT(distance(car->transform().position(), before), 0.1f);
}

TEST_F(VehicleTest, SteeringSourceIsAskedAtEveryStep) {
    // The wheel is chosen but none is set: no steering, whatever the axis says.
    bool wheel = true;
    // Captures by reference, so changing `wheel` below changes the answer without setting the hook
    // again.
    VehicleInput::steeringWheelSelected = [&wheel] { return wheel; };
    axes(1, 1);
    steps(5);
    EXPECT_EQ(car->getComponent<VehicleController>()->steering, 0.0f);
    wheel = false;
    steps(1);
    // A single step is enough to reach the full axis value, so the source is asked anew and the
    // steering is not eased in.
    EXPECT_EQ(car->getComponent<VehicleController>()->steering, 1.0f);
}

TEST_F(VehicleTest, CameraFollowsBehindAndLooksAtTheCar) {
    axes(1, 0);
    steps(200);
    Object* cam = scene().find("CarCamera");
    const Vec3 c = cam->transform().position();
    const Vec3 p = car->transform().position();
    // The car drives towards +z, so a camera behind it has the smaller z.
    EXPECT_LT(c.z, p.z) << "behind";
    EXPECT_GT(c.y, p.y + 1.5f) << "above";
    EXPECT_LT(distance(c, p), 15.0f);
    // Aims at a point 1 above the car's origin; a dot product over 0.99 keeps the view within
    // about 8 degrees of it.
    const Vec3 toCar = glm::normalize(p + Vec3(0, 1, 0) - c);
    EXPECT_GT(glm::dot(cam->transform().forward(), toCar), 0.99f);
}

}  // namespace
}  // namespace zn::test
