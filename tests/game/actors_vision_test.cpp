// Vision zones with real trigger volumes and sight lines, and the enemy gun's aim with
// captives.
#include <gtest/gtest.h>

#include "game/actors/EnemyAI.h"
#include "game/actors/HealthManager.h"
#include "game/actors/NPCScript.h"
#include "game/actors/PlayerDetected.h"
#include "game/actors/WeaponManagerScript.h"
#include "game/world/RunCirclesNavMesh.h"
#include "tests/game/actors_probes.h"

namespace zn::test {
namespace {

using VisionTest = ActorsTest;

// An enemy at the origin facing +z with one zone of `kind`; the player starts far away.
std::string visionScene(const std::string& kind, const std::string& playerName = "player", bool wall = false,
                        const std::string& enemyExtra = "") {
    // The zone is centred at (0, 1, 4) and spans x -3 to 3 and z 0 to 8, so the player's start at
    // (30, 0, 30) is well outside. `playerName` changes the name but not the id, which the level's
    // reference uses. `enemyExtra` is added straight after a field, so it must begin with its own
    // comma.
    return R"({"objects": [
      {"id": "GameManager", "name": "GameManager", "components": [{"type": "ProbeLevel", "player": "player"}]},
      {"id": "player", "name": ")" + playerName + R"(", "tag": "Player", "position": [30, 0, 30], "components": [
        {"type": "ProbePlayer"}, {"type": "Rigidbody", "isKinematic": true},
        {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2}]},
      {"id": "caught", "name": "caught", "active": false},
      {"id": "e", "name": "e", "tag": "Enemy", "components": [{"type": "HealthManager"}, {"type": "ProbeAnimator"},
        {"type": "ProbeNavAgent", "speed": 2.5}, {"type": "ProbeFollow"}, {"type": "EnemyAI", "gameManager": "GameManager",
        "startAnim": "Lean")" + enemyExtra + R"(}],
       "children": [{"id": "zone", "name": "EnemyVisionFront", "position": [0, 1, 4], "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 8]},
         {"type": "PlayerDetected", "parentEnemyObject": "e", "visionType": ")" + kind +
           R"(", "caughtText": "caught"}]}]})" +
           (wall ? R"(, {"name": "wall", "position": [1.2, 1, 3], "components": [{"type": "BoxCollider", "size": [1.5, 3, 0.5]}]})"
                 : "") +
           "]}";
}

// The wall covers x 0.45 to 1.95 around z = 3. A line from the enemy to (2, 5) crosses z = 3 at x
// = 1.2, inside the wall; a line to (-1, 5) crosses at x = -0.6 and passes beside it.
TEST_F(VisionTest, FrontZoneNeedsAClearLineOfSight) {
    loadText(visionScene("FrontVision", "player", true));
    steps(2);
    auto* e = get<EnemyAI>("e");
    obj("player")->transform().setPosition({2, 0, 5});  // inside the zone, the wall in between
    steps(10);
    // This shows that the zone did notice the player, so the missing detection is down to the wall
    // and not to a trigger that never fired.
    EXPECT_TRUE(get<PlayerDetected>("EnemyVisionFront")->castLine);
    EXPECT_FALSE(e->playerDetected) << "the wall blocks the sight";
    // The player moves within the zone without leaving it, so the sight line has to be tested
    // again while it stays inside, not just on entry.
    obj("player")->transform().setPosition({-1, 0, 5});
    steps(3);
    EXPECT_TRUE(e->playerDetected);
    EXPECT_EQ(get<ProbeFollow>("e")->target, obj("player"));
    EXPECT_FALSE(anim("e")->flag("StartAnim"));
    EXPECT_FALSE(obj("EnemyVisionFront")->activeSelf()) << "a zone fires once";
}

TEST_F(VisionTest, RearZoneIgnoresACrouchingOrDisguisedPlayer) {
    struct Case {
        const char* name;
        bool crouch, expectDetected;
    };
    for (Case c : {Case{"player", true, false}, Case{"PoliceDisguise", false, false}, Case{"player", false, true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.crouch ? " crouching" : " upright"));
        loadText(visionScene("RearVision", c.name));
        // The lookup goes by tag because the disguise case gives the player another name.
        Object* p = scene().findWithTag("Player");
        p->getComponent<ProbePlayer>()->isCrouching = c.crouch;
        steps(2);
        p->transform().setPosition({0, 0, 4});
        steps(5);
        EXPECT_EQ(get<EnemyAI>("e")->playerDetected, c.expectDetected);
        EXPECT_EQ(obj("EnemyVisionFront")->activeSelf(), !c.expectDetected);
        // The refused player has left the zone active, so a change of posture is enough and no
        // second entry is needed.
        if (c.crouch) {  // standing up inside fires it on the next step
            p->getComponent<ProbePlayer>()->isCrouching = false;
            steps(2);
            EXPECT_TRUE(get<EnemyAI>("e")->playerDetected);
        }
    }
}

TEST_F(VisionTest, CameraZoneFailsTheLevelOnce) {
    loadText(visionScene("Camera"));
    steps(2);
    obj("player")->transform().setPosition({0, 0, 5});
    steps(3);
    EXPECT_TRUE(obj("caught")->activeSelf());
    EXPECT_FALSE(obj("EnemyVisionFront")->activeSelf());
    // The player stays where the camera saw it for the whole wait, so a zone that kept firing
    // would raise the failure count above 1.
    seconds(3);
    EXPECT_EQ(level()->failures, 1);
    ASSERT_EQ(level()->failedAt.size(), 1u);
}

TEST_F(VisionTest, RunOnSightRunsToItsPointWhileTheLevelFails) {
    loadText(visionScene("RunOnSight"));
    // The target is set before the first step. The `caught` object serves merely as a convenient
    // destination here.
    get<PlayerDetected>("EnemyVisionFront")->runOnSightTarget = obj("caught");
    steps(2);
    obj("player")->transform().setPosition({0, 0, 5});
    steps(3);
    EXPECT_EQ(get<ProbeFollow>("e")->target, obj("caught"));
    EXPECT_EQ(get<ProbeNavAgent>("e")->speed, 1);
    // The failure is delayed: about 1.56 s after the player enters there must be none, and a
    // second later exactly one. The run to the target has already begun by then.
    seconds(1.5f);
    EXPECT_EQ(level()->failures, 0);
    seconds(1);
    EXPECT_EQ(level()->failures, 1);
}

TEST_F(VisionTest, DetectionTakesOverFromThePatrol) {
    loadText(visionScene("FrontVision"));
    Object* wp = scene().createObject("wp");
    auto* patrol = obj("e")->addComponent<RunCirclesNavMesh>();
    // The patrol is held disabled until its waypoint and the agent's distance of 2.5 are in place.
    // Enabling it replaces that distance with 1, and detection must bring back 2.5, so setting the
    // distance after enabling would defeat the test.
    patrol->setEnabled(false);
    patrol->waypoint = {wp};
    get<ProbeNavAgent>("e")->stoppingDistance = 2.5f;
    patrol->setEnabled(true);
    EXPECT_EQ(get<ProbeNavAgent>("e")->stoppingDistance, 1) << "patrolling stops at 1";
    steps(2);
    obj("player")->transform().setPosition({0, 0, 5});
    steps(3);
    EXPECT_FALSE(patrol->enabled());
    EXPECT_EQ(get<ProbeNavAgent>("e")->stoppingDistance, 2.5f);
    EXPECT_EQ(get<ProbeNavAgent>("e")->speed, 2.5f) << "back to the speed it had at scene load";
}

// A gunman's aim over two captives and a wall, driven step by step.
class AimTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        loadText(R"({"objects": [
          {"id": "GameManager", "name": "GameManager", "components": [{"type": "ProbeLevel"}]},
          {"id": "gm", "name": "gunman", "components": [{"type": "ProbeAnimator"}, {"type": "WeaponManagerScript", "weapons": ["gun"]}],
           "children": [{"id": "gun", "name": "gun", "components": [{"type": "WeaponScript", "damage": 25}]}]},
          {"id": "c1", "name": "c1", "tag": "NPC", "components": [{"type": "HealthManager"}, {"type": "ProbeAnimator"},
            {"type": "ProbeFollow"}, {"type": "ProbeNavAgent"}, {"type": "NPCScript", "gameManager": "GameManager", "safePoints": ["safe"]}]},
          {"id": "c2", "name": "c2", "tag": "NPC", "components": [{"type": "HealthManager"}, {"type": "ProbeAnimator"},
            {"type": "ProbeFollow"}, {"type": "ProbeNavAgent"}, {"type": "NPCScript", "gameManager": "GameManager", "safePoints": ["safe"]}]},
          {"id": "safe", "name": "safe"},
          {"id": "wall", "name": "wall"},
          {"id": "player", "name": "player", "tag": "Player", "components": [{"type": "ProbePlayer"}]}]})");
        steps(1);
        w = get<WeaponManagerScript>("gunman");
    }
    // Holds the aim on `o` for `s` seconds, one aim per physics step.
    void aim(Object* o, float s) {
        // Adding 0.5 rounds to the nearest step, so a quotient just under a whole number doesn't
        // lose one: 1.9 s gives 95 steps and 0.1 s gives 5.
        for (int i = 0; i < int(s / 0.02f + 0.5f); ++i) {
            w->aimAt(o);
            steps(1);
        }
    }
    WeaponManagerScript* w = nullptr;
};

TEST_F(AimTest, CaptiveCowersAndFleesOnlyAfterTwoSeconds) {
    aim(obj("c1"), 1.9f);
    EXPECT_TRUE(get<NPCScript>("c1")->isTargeted);
    EXPECT_TRUE(anim("c1")->flag("PanicAfraid"));
    // Looking away has to reset the timer. Counted together, 1.9 s and 0.5 s would pass the
    // two-second mark, yet the captive must stay put.
    aim(obj("wall"), 0.5f);
    EXPECT_FALSE(get<NPCScript>("c1")->isTargeted);
    EXPECT_TRUE(get<NPCScript>("c1")->canBeTargeted) << "1.9 s is not enough";
    EXPECT_EQ(get<ProbeFollow>("c1")->target, nullptr);

    // The count starts from zero again, so it takes a full 2.1 s of unbroken aim to make the
    // captive flee.
    aim(obj("c1"), 2.1f);
    EXPECT_FALSE(get<NPCScript>("c1")->canBeTargeted);
    EXPECT_EQ(get<ProbeFollow>("c1")->target, obj("safe"));
    EXPECT_FALSE(anim("c1")->flag("PanicAfraid"));
    aim(obj("c1"), 0.2f);
    EXPECT_FALSE(get<NPCScript>("c1")->isTargeted) << "a fled captive cannot be made to cower";
}

// The aim rests 1.0 s on the first captive and 1.1 s on the second. Only the sum passes two
// seconds, so the timer must run on across the switch and still act on the captive that started
// it.
TEST_F(AimTest, TheTimerKeepsTheFirstCaptiveWhenTheBarrelMovesToASecond) {
    aim(obj("c1"), 1.0f);
    aim(obj("c2"), 1.1f);
    EXPECT_FALSE(get<NPCScript>("c1")->canBeTargeted) << "the first captive flees";
    EXPECT_TRUE(get<NPCScript>("c2")->canBeTargeted);
    EXPECT_TRUE(get<NPCScript>("c2")->isTargeted) << "the second only cowers";
}

TEST_F(AimTest, ShotsLandOnTheLastTargetEvenIntoOpenSky) {
    aim(obj("player"), 0.1f);
    EXPECT_TRUE(w->lookingAtEnemy);
    // A null target stands for an aim that meets nothing. Unlike the wall below, it must not clear
    // the last target, so the shot still takes 25 from the player's 100.
    aim(nullptr, 0.1f);  // open sky keeps the state
    w->Fire();
    EXPECT_EQ(get<ProbePlayer>("player")->health, 75);
    // Aiming at a solid object that is no target does clear the state, so the next shot must leave
    // the player at 75 rather than 50.
    aim(obj("wall"), 0.1f);  // the player left the aim
    EXPECT_FALSE(w->lookingAtEnemy);
    w->Fire();
    EXPECT_EQ(get<ProbePlayer>("player")->health, 75) << "a dodged shot misses";
    // The captive becomes the target after the wall had cleared it, and loses 25 of its 100 health
    // through its own HealthManager.
    aim(obj("c2"), 0.1f);
    w->Fire();
    EXPECT_EQ(get<HealthManager>("c2")->health, 75) << "a shot after the swing hits the captive";
}

}  // namespace
}  // namespace zn::test
