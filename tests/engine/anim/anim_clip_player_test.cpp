// The simple clip player: transform clips with wrap modes and events, built-in motions
// on a rig, and bad clip names.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class DoorProbe : public Component {
public:
    int opened = 0;
    void DoorOpened() { ++opened; }
    static void describe(Type<DoorProbe>& t) { t.op("DoorOpened", &DoorProbe::DoorOpened); }
};
ZN_COMPONENT(DoorProbe)

class ClipPlayerTest : public EngineTest {
protected:
    void run(float seconds) { frames(int(seconds * 50 + 0.5f), 0.02f); }
    float yaw(Object* o) { return o->transform().localEulerAngles().y; }
};

TEST_F(ClipPlayerTest, WrapModesAndRelativeCurves) {
    loadText(R"({"objects": [
        {"name": "Spinner", "components": [{"type": "Animation", "clip": "spin"}]},
        {"name": "Once", "components": [{"type": "Animation", "clip": "spin", "wrapMode": "Once"}]},
        {"name": "Pickup", "position": [5, 1, 0], "components": [{"type": "Animation", "clip": "bob"}]},
        {"name": "Idle", "components": [{"type": "Animation", "clip": "spin", "playAutomatically": false}]}]})");
    Object* spinner = scene().find("Spinner");
    run(0.5f);
    EXPECT_NEAR(yaw(spinner), 90, 0.5f);
    run(2.0f);  // loops: 2.5 s is a quarter turn again
    EXPECT_NEAR(yaw(spinner), 90, 0.5f);
    EXPECT_TRUE(spinner->getComponent<Animation>()->IsPlaying("spin"));
    EXPECT_FALSE(scene().find("Once")->getComponent<Animation>()->isPlaying());
    EXPECT_NEAR(yaw(scene().find("Once")), 0, 0.5f);  // held the end pose, a full turn
    // Ping-pong up and back around where the pickup was placed: 2.5 s is 0.7 s on the way down.
    Vec3 p = scene().find("Pickup")->transform().localPosition;
    EXPECT_NEAR(p.x, 5, 1e-4f);
    EXPECT_NEAR(p.y, 1 + 0.25f * 0.7f / 1.6f, 1e-3f);
    EXPECT_FALSE(scene().find("Idle")->getComponent<Animation>()->isPlaying());
    EXPECT_NEAR(yaw(scene().find("Idle")), 0, 1e-3f);
}

TEST_F(ClipPlayerTest, ChildCurvesAndEvents) {
    loadText(R"({"objects": [{"name": "Gate", "components": [{"type": "DoorProbe"},
        {"type": "Animation", "clip": "door_open", "playAutomatically": false}],
        "children": [{"name": "Door"}]}]})");
    Object* gate = scene().find("Gate");
    Animation* a = gate->getComponent<Animation>();
    EXPECT_TRUE(a->call("Play", {Value("")}));
    run(0.5f);
    EXPECT_NEAR(yaw(gate->find("Door")), 315, 0.5f);  // -45
    EXPECT_EQ(gate->getComponent<DoorProbe>()->opened, 0);
    run(1.0f);
    EXPECT_NEAR(yaw(gate->find("Door")), 270, 0.5f);
    EXPECT_EQ(gate->getComponent<DoorProbe>()->opened, 1);
    EXPECT_TRUE(a->isPlaying());  // ClampForever holds and keeps playing
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(ClipPlayerTest, BuiltInMotionOnARigAndUnknownClips) {
    loadText(R"({"objects": [{"name": "Fan", "components": [{"type": "HumanoidRig", "look": "pedestrian_f"},
        {"type": "Animation", "clip": "cheer"}]}]})");
    Object* fan = scene().find("Fan");
    run(0.3f);
    // Cheering raises the arms above the shoulders.
    Object* hand = fan->getComponent<HumanoidRig>()->bone("mixamorig:LeftHand");
    Object* shoulder = fan->getComponent<HumanoidRig>()->bone("mixamorig:LeftArm");
    EXPECT_GT(hand->transform().position().y, shoulder->transform().position().y + 0.2f);
    Animation* a = fan->getComponent<Animation>();
    EXPECT_FALSE(a->Play("moonwalk"));
    EXPECT_TRUE(a->IsPlaying("cheer"));
}

}  // namespace
}  // namespace zn::test
