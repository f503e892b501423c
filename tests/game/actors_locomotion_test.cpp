// The ground speed the opponents hand their animation controllers.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// The walker is moved by writing its position, so the speed the controller receives has to be
// worked out from displacement over time.
class LocomotionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        loadText(R"({"objects": [{"name": "walker", "components": [
            {"type": "HumanoidRig", "look": "thug"}, {"type": "Animator", "controller": "enemy"}, {"type": "LocomotionSpeed"}]}]})");
        frames(2, 0.02f);
    }
    Transform& walker() { return scene().find("walker", true)->transform(); }
    float animatorSpeed() { return scene().find("walker", true)->getComponent<Animator>()->GetFloat("Speed"); }
    // Moves the walker at `speed` m/s along x (plus a vertical bob that must not count).
    void walk(float speed, float seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient just under 50 still gives 50
        // frames for one second.
        for (int i = 0; i < int(seconds / 0.02f + 0.5f); ++i) {
            Vec3 p = walker().position();
            // The height flips between 0 and 0.05 each frame, which is 2.5 m/s of vertical motion;
            // if it counted, even the case with speed 0 would fail.
            walker().setPosition(Vec3(p.x + speed * 0.02f, (i % 2) * 0.05f, p.z));
            frames(1, 0.02f);
        }
    }
};

TEST_F(LocomotionTest, TheControllerHearsTheGroundSpeed) {
    struct Case { float speed; float expected; } cases[] = {{0, 0}, {1.5f, 1.5f}, {4.5f, 4.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        walk(c.speed, 1.0f);
        EXPECT_NEAR(animatorSpeed(), c.expected, 0.1f);
    }
    walk(0, 0.5f);
    EXPECT_LT(animatorSpeed(), 0.1f) << "a stop shows within half a second";
}

TEST_F(LocomotionTest, ATeleportIsNotASprint) {
    walk(1.5f, 1.0f);
    // A jump of some 55 m in one 0.02 s frame would read as more than 2700 m/s.
    walker().setPosition(Vec3(40, 0, 40));
    frames(1, 0.02f);
    EXPECT_NEAR(animatorSpeed(), 1.5f, 0.1f) << "the jump is left out";
}

}  // namespace
}  // namespace zn::test
