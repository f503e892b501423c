// The ragdoll switch on a small humanoid rig built in code.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Builds a small rig of named bones in code, switches Ragdoll on and off and steps the physics to
// see that the bones hold still, fall as joined bodies or freeze where they are. SetUp lays the
// ground and the bone chain first and adds Ragdoll last. Limbs and their rigid bodies are used
// only after setRagdoll(true), when a test hangs counters on them and pushes the hips. The
// counters on all limbs share gLimbHits, which SetUp resets.
int gLimbHits = 0;
class LimbHitCounter : public Component {
public:
    void OnCollisionEnter(const Collision& c) override {
        // Limbs may bump into one another; only the ground counts.
        if (c.object->name == "ground") ++gLimbHits;
    }
};
ZN_COMPONENT(LimbHitCounter)

class RagdollTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->addSystem(std::make_unique<PhysicsSystem>());
        gLimbHits = 0;
        Object* ground = scene().createObject("ground");
        ground->transform().localPosition = {0, -0.5f, 0};
        ground->addComponent<BoxCollider>()->size = {20, 1, 20};
        rig = scene().createObject("thug");
        Object* hips = bone("mixamorig:Hips", rig, {0, 1.0f, 0});
        Object* spine = bone("mixamorig:Spine", hips, {0, 0.25f, 0});
        bone("mixamorig:Head", spine, {0, 0.4f, 0});
        for (const char* side : {"Left", "Right"}) {
            const float x = side[0] == 'L' ? -0.12f : 0.12f;
            Object* up = bone(std::string("mixamorig:") + side + "UpLeg", hips, {x, -0.05f, 0});
            Object* leg = bone(std::string("mixamorig:") + side + "Leg", up, {0, -0.45f, 0});
            // Places are relative to the parent: a foot ends at 1.0 - 0.05 - 0.45 - 0.45 = 0.05,
            // just above the ground's top at 0.
            bone(std::string("mixamorig:") + side + "Foot", leg, {0, -0.45f, 0});
        }
        ragdoll = rig->addComponent<Ragdoll>();
        hipsBone = hips;
    }
    Object* bone(const std::string& name, Object* parent, Vec3 local) {
        Object* o = scene().createObject(name, &parent->transform());
        o->transform().localPosition = local;
        return o;
    }
    void steps(int n) { frames(n, 0.02f); }
    Object* rig = nullptr;
    Object* hipsBone = nullptr;
    Ragdoll* ragdoll = nullptr;
};

TEST_F(RagdollTest, OffTheBonesStayPutOnTheyFallAndHitTheGround) {
    steps(50);
    // Exact, because nothing may write to the bones while the ragdoll is off.
    EXPECT_EQ(hipsBone->transform().position(), Vec3(0, 1.0f, 0));
    ragdoll->setRagdoll(true);
    ASSERT_EQ(ragdoll->limbs().size(), 7u) << "hips, spine, head, two upper and two lower legs";
    for (Object* limb : ragdoll->limbs()) limb->addComponent<LimbHitCounter>();
    // A sideways push, so that the upright figure tips over.
    hipsBone->getComponent<Rigidbody>()->addForce({1.5f, 0, 0}, ForceMode::VelocityChange);
    steps(150);
    EXPECT_LT(hipsBone->transform().position().y, 0.45f) << "fallen";
    EXPECT_GT(hipsBone->transform().position().y, 0.0f) << "on the ground, not through it";
    EXPECT_GT(gLimbHits, 0);
    // The limbs stay joined.
    Object* head = scene().find("thug/mixamorig:Hips/mixamorig:Spine/mixamorig:Head");
    ASSERT_NE(head, nullptr);
    // They start 0.65 apart (0.25 + 0.4), which leaves 0.15 for give in the joints.
    EXPECT_LT(distance(head->transform().position(), hipsBone->transform().position()), 0.8f);
}

TEST_F(RagdollTest, SwitchedOffTheBodyLeavesTheSimulation) {
    ragdoll->setRagdoll(true);
    steps(30);
    ragdoll->setRagdoll(false);
    EXPECT_FALSE(ragdoll->isRagdoll());
    steps(5);
    const Vec3 at = hipsBone->transform().position();
    steps(100);
    EXPECT_LT(distance(hipsBone->transform().position(), at), 1e-5f);
    ragdoll->setRagdoll(true);  // and on again
    steps(100);
    // After 0.6 s of falling the hips may have little way left, so only a rise is ruled out.
    EXPECT_LT(hipsBone->transform().position().y, at.y + 0.01f);
}

TEST_F(RagdollTest, RigWithoutBonesIsHarmless) {
    Object* plain = scene().createObject("crate");
    auto* r = plain->addComponent<Ragdoll>();
    r->setRagdoll(true);
    steps(5);
    EXPECT_TRUE(r->limbs().empty());
}

}  // namespace
}  // namespace zn::test
