// Small parts on their own: the crosshair switch, the simple mover, and bad scene values.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/player/Player.h"
#include "packages/character/Crosshair.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/ThirdPersonController.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class SmallPartsTest : public EngineTest {
protected:
    // The mover test ends with Vertical still held at 1, so both axes are released here, before
    // the base class tears down.
    void TearDown() override {
        input().clearAxisOverride("Horizontal");
        input().clearAxisOverride("Vertical");
        EngineTest::TearDown();
    }
};

TEST_F(SmallPartsTest, CrosshairShowsItsReticleWhileEnabled) {
    loadText(R"({"objects": [
        {"id": "r", "name": "Reticle", "active": false},
        {"name": "Cam", "components": [{"type": "Crosshair", "reticle": "r", "enabled": false}]}]})");
    auto* c = scene().find("Cam")->getComponent<Crosshair>();
    // The reticle starts inactive, so the lookup passes true to include inactive objects.
    Object* reticle = scene().find("Reticle", true);
    EXPECT_FALSE(reticle->activeSelf());
    c->setEnabled(true);
    EXPECT_TRUE(reticle->activeSelf());
    c->setEnabled(false);
    EXPECT_FALSE(reticle->activeSelf());
}

TEST_F(SmallPartsTest, SimpleMoverTurnsAndWalksByTheAxes) {
    loadText(R"({"objects": [{"name": "Mover", "components": [{"type": "Player"}]}]})");
    Object* o = scene().find("Mover");
    input().setAxisOverride("Horizontal", 1);
    frames(50, 0.02f);  // one second at 60 degrees per second
    EXPECT_NEAR(o->transform().eulerAngles().y, 60, 0.5f);
    // Turning stops before the walk begins. With the facing fixed at 60 degrees the path is a
    // straight line, and its length can be compared with 10 * 0.5 = 5.
    input().setAxisOverride("Horizontal", 0);
    input().setAxisOverride("Vertical", 1);
    Vec3 start = o->transform().position();
    frames(25, 0.02f);  // half a second at 10 units per second, along the facing
    Vec3 moved = o->transform().position() - start;
    EXPECT_NEAR(glm::length(moved), 5, 0.05f);
    // At a yaw of 60 degrees a walk of 5 units is about 4.33 along x and 2.5 along z, a ratio of
    // about 1.73, the tangent of 60 degrees. Walking along a world axis would fail here.
    EXPECT_NEAR(moved.x / moved.z, std::tan(60 * kDeg2Rad), 0.05f);
}

TEST_F(SmallPartsTest, BadSizesAndLimitsFallBackToSafeValues) {
    std::string log;
    // Capture starts before the load, so a message logged while the scene is read counts as well
    // as one from the first two frames.
    logging::setCapture(&log);
    loadText(R"({"objects": [
        {"name": "Body", "components": [{"type": "ThirdPersonController", "radius": -1, "height": 0.2, "health": 1000}]},
        {"name": "Cam", "components": [{"type": "ThirdPersonCamera", "target": "Body", "minPitch": 70, "maxPitch": -20,
                                        "distance": -3}]}]})");
    frames(2);
    // The log is a local string, so capture must let go of it before the test returns.
    logging::setCapture(nullptr);
    auto* c = scene().find("Body")->getComponent<ThirdPersonController>();
    // Radius and height are replaced as a pair, and a health of 1000 comes down to 100.
    EXPECT_FLOAT_EQ(c->radius, 0.3f);
    EXPECT_FLOAT_EQ(c->height, 1.8f);
    EXPECT_FLOAT_EQ(c->health, 100);
    auto* cam = scene().find("Cam")->getComponent<ThirdPersonCamera>();
    // The limits arrive reversed, 70 and -20. Just their final order is checked, not which values
    // they end up with.
    EXPECT_LT(cam->minPitch, cam->maxPitch);
    EXPECT_GE(cam->distance, 0);
    EXPECT_NE(log.find("do not make a capsule"), std::string::npos) << log;
    EXPECT_NE(log.find("out of range"), std::string::npos) << log;
}

}  // namespace
}  // namespace zn::test
