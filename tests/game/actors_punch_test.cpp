// A thug's fists: the forearm volumes built on its rig's bones, and its punch clip's
// event hurting a player standing in front of it through them.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/EnemyAI.h"
#include "game/actors/ForearmVolumes.h"
#include "game/actors/HealthManager.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/shooter/Peer.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class PunchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->addSystem(std::make_unique<PhysicsSystem>());
    }
    // A thug at the origin facing +z, and a player (the character controller alone, with
    // its capsule and body) `distance` in front of it.
    void load(float distance) {
        loadText(R"({"objects": [
          {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
          {"name": "Player", "tag": "Player", "position": [0, 0, )" + std::to_string(distance) + R"(], "rotation": [0, 180, 0],
           "components": [{"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
                          {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "ThirdPersonController"}]},
          {"template": "thug", "name": "thug", "position": [0, 0, 0]}]})");
        frames(3, 0.02f);
    }
    Object& thug() { return *scene().find("thug", true); }
    float playerHealth() { return scene().find("Player", true)->getComponent<ThirdPersonController>()->health; }
    // Squares up, then throws one punch by its animation trigger, and lets it land.
    void punch(const char* trigger) {
        auto* a = thug().getComponent<Animator>();
        a->SetBool("FightStance", true);
        frames(20, 0.02f);
        a->SetTrigger(trigger);
        frames(60, 0.02f);
    }
};

TEST_F(PunchTest, VolumesSitOnBothForearmBonesAndBelongToTheThug) {
    load(5);
    Object& t = thug();
    auto* arms = t.getComponent<ForearmVolumes>();
    ASSERT_NE(arms, nullptr);
    ASSERT_EQ(arms->volumes().size(), 2u);
    for (Object* v : arms->volumes()) {
        SCOPED_TRACE(v->name);
        ASSERT_NE(v->parent(), nullptr);
        EXPECT_EQ(v->parent()->name, v->name) << "a child of its bone, under the bone's name";
        auto* box = v->getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        auto* body = v->getComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic) << "its own body: contacts reach its hit rule only";
        Component* hit = v->getComponent("HitCheck");
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(peer::get(hit, "eai").asString(), "thug");
    }
    EXPECT_EQ(arms->volumes()[0]->name, "mixamorig:RightForeArm");
    EXPECT_EQ(arms->volumes()[1]->name, "mixamorig:LeftForeArm");
    EXPECT_EQ(t.getComponent<EnemyAI>()->forearm, arms->volumes()[0]);
    // The animation still drives the bones, not their namesake volumes.
    EXPECT_EQ(t.find("mixamorig:Hips"), scene().find("mixamorig:Hips", true));
}

TEST_F(PunchTest, APunchInReachHurtsThePlayerOnce) {
    struct Case {
        const char* trigger;  // the jab leads with the left fist, the cross with the right
        float distance;       // from the thug to the player's centre
        float health;         // the player's afterwards
    } cases[] = {
        {"Punch", 1.0f, 90},     // at the thug's stopping distance
        {"HitStick", 1.0f, 90},
        {"Punch", 1.2f, 90},     // the full stretch of the arm
        {"HitStick", 1.2f, 90},
        {"Punch", 1.4f, 100},    // out of reach: the fist stops short
        {"HitStick", 1.4f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " at " + std::to_string(c.distance));
        load(c.distance);
        punch(c.trigger);
        EXPECT_EQ(playerHealth(), c.health);
        if (c.health < 100) {
            EXPECT_FALSE(thug().getComponent<EnemyAI>()->hitting) << "a landed punch closes the window";
        }
    }
}

TEST_F(PunchTest, EachPunchOpensItsOwnWindow) {
    load(1.0f);
    punch("Punch");
    punch("HitStick");
    punch("Punch");
    EXPECT_EQ(playerHealth(), 70);
}

TEST_F(PunchTest, ADeadThugsFistsHurtNoOne) {
    load(1.0f);
    auto* ai = thug().getComponent<EnemyAI>();
    ai->GetHit(1000, false, false);
    ASSERT_TRUE(ai->isDead);
    for (Object* v : thug().getComponent<ForearmVolumes>()->volumes())
        EXPECT_FALSE(v->getComponent("HitCheck")->enabled()) << v->name << ": both arms, not only forearm";
    ai->SetHittingTrue();  // a punch clip cut short by the death still reaches its event
    EXPECT_FALSE(ai->hitting);
}

TEST_F(PunchTest, ACopyOfABuiltThugKeepsOneVolumePerArm) {
    load(1.0f);
    Object* copy = scene().instantiate(thug(), nullptr);
    copy->name = "thug2";
    frames(2, 0.02f);
    auto* arms = copy->getComponent<ForearmVolumes>();
    ASSERT_EQ(arms->volumes().size(), 2u) << "the copied volumes are kept, none added";
    for (Object* v : arms->volumes()) {
        int namesakes = 0;
        for (Transform* c : v->parent()->transform().children()) namesakes += c->object().name == v->name;
        EXPECT_EQ(namesakes, 1) << v->name << ": one volume per bone";
        EXPECT_EQ(peer::get(v->getComponent("HitCheck"), "eai").asString(), "thug2");
    }
    EXPECT_EQ(copy->getComponent<EnemyAI>()->forearm, arms->volumes()[0]);
}

TEST_F(PunchTest, TheBuilderWaitsForNoRigOrder) {
    // Listed before the rig: the builder has the rig make its bones first.
    loadText(R"({"objects": [{"name": "brawler", "components": [
        {"type": "HealthManager"}, {"type": "EnemyAI"}, {"type": "ForearmVolumes", "damage": 25},
        {"type": "HumanoidRig", "height": 2.0}, {"type": "Animator", "controller": "enemy"}]}]})");
    frames(2, 0.02f);
    Object* brawler = scene().find("brawler", true);
    auto* arms = brawler->getComponent<ForearmVolumes>();
    ASSERT_EQ(arms->volumes().size(), 2u);
    EXPECT_EQ(peer::get(arms->volumes()[1]->getComponent("HitCheck"), "damage").asNumber(), 25);
    EXPECT_NEAR(arms->volumes()[0]->getComponent<BoxCollider>()->size.y, 0.5f * 2.0f / 1.8f, 1e-4f) << "sized with the rig";
    EXPECT_EQ(brawler->getComponent<HumanoidRig>()->bone("mixamorig:RightForeArm"), arms->volumes()[0]->parent())
        << "lookups by bone name find the bone above its namesake volume";
}

}  // namespace
}  // namespace zn::test
