// Health bars, limb impact scores and the ragdoll push, in loaded scenes.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/actors/EnemyAI.h"
#include "game/actors/EnemyHealthBarScript.h"
#include "game/actors/HealthManager.h"
#include "game/actors/NPCScript.h"
#include "game/actors/StairDismount.h"
#include "tests/game/actors_probes.h"

namespace zn::test {
namespace {

using HealthTest = ActorsTest;

// A character of type `controller` with 100 or `health` health and a bar two levels below.
std::string barScene(const std::string& controller, int health) {
    // The bar names no HealthManager of its own, so the only health it can show is that of its
    // grandparent c. The position of holder lifts the bar 2 above c, and the camera sits above and
    // behind, so the direction to it is oblique.
    return R"({"objects": [
      {"id": "GameManager", "name": "GameManager", "components": [{"type": "ProbeLevel"}]},
      {"name": "cam", "tag": "MainCamera", "position": [0, 5, -10]},
      {"id": "c", "name": "c", "tag": "Enemy", "components": [{"type": "HealthManager", "health": )" +
           std::to_string(health) + R"(}, {"type": ")" + controller + R"(", "gameManager": "GameManager"}],
       "children": [{"name": "holder", "position": [0, 2, 0], "children": [
         {"name": "bar", "components": [{"type": "EnemyHealthBarScript"}]}]}]}]})";
}

TEST_F(HealthTest, BarShrinksWithHealthAndFacesTheCamera) {
    loadText(barScene("EnemyAI", 100));
    // The step before the hit matters: the widths expected here are health divided by what it was
    // at this point.
    steps(1);
    // 100 - 40 leaves 60, and 60 / 100 gives the width 0.6.
    get<EnemyAI>("c")->GetHit(40, false, false);
    steps(1);
    Object* bar = obj("bar");
    EXPECT_FLOAT_EQ(bar->transform().localScale.x, 0.6f);
    EXPECT_FLOAT_EQ(get<EnemyHealthBarScript>("bar")->guu.x, 0.6f);
    const Vec3 toCam = glm::normalize(Vec3(0, 5, -10) - bar->transform().position());
    // Both vectors have length one, so a dot product above 0.999 keeps the bar within about 2.6
    // degrees of the camera direction.
    EXPECT_GT(glm::dot(bar->transform().forward(), toCam), 0.999f);
}

TEST_F(HealthTest, BarGoesOneStepAfterZeroAndMirrorsANegativePedestrian) {
    struct Case {
        const char* controller;
        float widthAtDeath;
    };
    // Both start at 20 and take 50. The enemy's health stops at 0, giving 0 / 20 = 0, while the
    // pedestrian's goes on to -30, giving -30 / 20 = -1.5, a mirrored bar.
    for (const Case& c : {Case{"EnemyAI", 0.0f}, Case{"NPCScript", -1.5f}}) {
        SCOPED_TRACE(c.controller);
        loadText(barScene(c.controller, 20));
        steps(1);
        ASSERT_NE(obj("bar"), nullptr);
        // The scene holds just one of the two controllers, so a failed lookup of EnemyAI means the
        // pedestrian case.
        if (auto* e = obj("c")->getComponent<EnemyAI>()) e->GetHit(50, false, false);
        else obj("c")->getComponent<NPCScript>()->GetHit(50, false, false);
        steps(1);
        ASSERT_NE(obj("bar"), nullptr) << "the step that first sees the death still draws";
        EXPECT_FLOAT_EQ(obj("bar")->transform().localScale.x, c.widthAtDeath);
        steps(1);
        EXPECT_EQ(obj("bar"), nullptr) << "gone on the following step";
    }
}

TEST_F(HealthTest, ABarWithItsOwnHealthManagerUsesIt) {
    // This bar has no parent to take health from; the hm reference is its sole link to the other
    // object.
    loadText(R"({"objects": [
      {"id": "other", "name": "other", "components": [{"type": "HealthManager", "health": 50}]},
      {"name": "bar", "components": [{"type": "EnemyHealthBarScript", "hm": "other"}]}]})");
    steps(1);
    // Written directly because no controller is present to take a hit; 25 of 50 gives the width
    // 0.5.
    get<HealthManager>("other")->health = 25;
    steps(1);
    EXPECT_FLOAT_EQ(obj("bar")->transform().localScale.x, 0.5f);
}

TEST_F(HealthTest, LimbImpactPoints) {
    struct Case {
        float speed;
        int points;
    };
    // The expected values fit 100 points per unit of speed with halves rounded to the even
    // neighbour: 4.5 becomes 4 and 5.5 becomes 6. Speed 4.0 scores nothing although 4.5 also
    // rounds to 4, so the cutoff looks at the speed before rounding.
    for (Case c : {Case{4.0f, 0}, Case{4.5f, 400}, Case{5.5f, 600}, Case{3.0f, 0}, Case{6.4f, 600}})
        EXPECT_EQ(impactPoints(c.speed), c.points) << c.speed;
}

TEST_F(HealthTest, LimbsScoreHardImpactsButNotEachOther) {
    loadText(R"({"objects": [
      {"id": "body", "name": "body", "components": [{"type": "StairDismount"}, {"type": "ProbeFollow"}, {"type": "ProbeNavAgent"}],
       "children": [
         {"name": "armL", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"}]},
         {"name": "armR", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"}]}]},
      {"name": "ground"}]})");
    steps(1);
    auto* part = get<RagdollPartScript>("armL");
    ASSERT_NE(part, nullptr) << "every limb with a rigid body gets a part script";
    ASSERT_NE(get<RagdollPartScript>("armR"), nullptr);
    EXPECT_EQ(part->mainScript, get<StairDismount>("body"));
    // At 9.0 the impact is far over the cutoff, so a score of 0 can only come from the other
    // object being a limb.
    part->OnLimbCollision(*obj("armR"), 9.0f);
    EXPECT_EQ(get<StairDismount>("body")->score, 0);
    part->OnLimbCollision(*obj("ground"), 4.5f);
    // 400 for the first ground impact and 600 for this one add up to 1000.
    part->OnLimbCollision(*obj("ground"), 5.5f);
    EXPECT_EQ(get<StairDismount>("body")->score, 1000);
}

TEST_F(HealthTest, RagdollHitStopsTheCharacterAndPushesOnlyARigidBody) {
    loadText(R"({"objects": [
      {"id": "body", "name": "body", "components": [{"type": "StairDismount"}, {"type": "ProbeFollow"},
        {"type": "ProbeNavAgent"}, {"type": "ProbeRagdoll"}]},
      {"name": "wall", "position": [0, 1, 5], "components": [{"type": "BoxCollider", "size": [4, 2, 0.5]}]},
      {"name": "limb", "position": [10, 1, 5], "components": [{"type": "Rigidbody", "useGravity": false},
        {"type": "SphereCollider", "radius": 0.3}]}]})");
    steps(1);
    auto* sd = get<StairDismount>("body");
    // This ray along z meets the wall at x = 0; the limb stands at x = 10, out of its way. The
    // character stops even so.
    sd->RagdollHit(Vec3(0, 1, 0), Vec3(0, 0, 1));
    EXPECT_FALSE(get<ProbeFollow>("body")->enabled());
    EXPECT_EQ(get<ProbeNavAgent>("body")->speed, 0);
    EXPECT_FALSE(get<ProbeRagdoll>("body")->isRagdoll) << "a wall has no rigid body";
    sd->RagdollHit(Vec3(10, 1, 0), Vec3(0, 0, 1));
    EXPECT_TRUE(get<ProbeRagdoll>("body")->isRagdoll);
    EXPECT_EQ(sd->impactTarget, obj("limb"));
    // The direction (0, 0, 1) is stored scaled by 2.
    EXPECT_FLOAT_EQ(sd->impact.z, 2.0f);
    frames(1, 1.0f / 60);
    const float early = get<Rigidbody>("limb")->velocity().z;
    EXPECT_GT(early, 1.9f);
    // 25 steps of 0.02 s, enough to outlast the 0.25 s push. Gravity is off for the limb, so a
    // single push would leave the speed near its early value and fail the factor of 3.
    seconds(0.5f);
    const float after = get<Rigidbody>("limb")->velocity().z;
    EXPECT_GT(after, early * 3) << "pushed every frame of the window, not once";
    const float settled = after;
    seconds(0.5f);
    EXPECT_NEAR(get<Rigidbody>("limb")->velocity().z, settled, 0.01f) << "the push ends after 0.25 s";
}

}  // namespace
}  // namespace zn::test
