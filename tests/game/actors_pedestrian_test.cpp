// Pedestrians: flight after hits, safe points, guards at safe points, death, the swap
// to a combat-ready copy; and the patrol they and enemies walk.
#include <gtest/gtest.h>

#include "game/actors/EnemyAI.h"
#include "game/actors/HealthManager.h"
#include "game/actors/NPCScript.h"
#include "game/world/RunCirclesNavMesh.h"
#include "packages/shooter/CharacterMotor.h"
#include "tests/game/actors_probes.h"

namespace zn::test {
namespace {

using PedestrianTest = ActorsTest;

// pedFields holds further NPCScript fields without a leading comma, as one is added when it is not
// empty. extra is pasted in right after the last object, so it must begin with its own comma.
std::string pedScene(const std::string& pedFields, const std::string& extra = "") {
    return R"({"objects": [
      {"id": "GameManager", "name": "GameManager", "components": [{"type": "ProbeLevel", "player": "player"}]},
      {"id": "player", "name": "player", "tag": "Player", "position": [0, 0, -20]},
      {"id": "s0", "name": "s0", "position": [10, 0, 0]}, {"id": "s1", "name": "s1", "position": [0, 0, 10]},
      {"id": "s2", "name": "s2", "position": [-10, 0, 0]},
      {"id": "p", "name": "p", "tag": "NPC", "components": [{"type": "HealthManager", "health": 50}, {"type": "ProbeAnimator"},
        {"type": "ProbeFollow"}, {"type": "ProbeNavAgent"}, {"type": "ProbeRagdoll"},
        {"type": "NPCScript", "gameManager": "GameManager")" +
           (pedFields.empty() ? "" : ", " + pedFields) + "}]}" + extra + "]}";
}

TEST_F(PedestrianTest, FleesFiveSecondsAfterTheLatestHit) {
    loadText(pedScene(R"("safePoints": ["s0"])"));
    steps(1);
    auto* p = get<NPCScript>("p");
    p->GetHit(1, false, false);
    EXPECT_TRUE(anim("p")->flag("PanicStand"));
    seconds(3);
    // Comes 3 s into the first wait. The check 4.9 s later is 7.9 s after the first hit, when an
    // unrestarted wait would long have ended; 0.2 s more brings it to 5.1 s after this hit.
    p->GetHit(1, false, false);
    seconds(4.9f);
    EXPECT_FALSE(p->isRunToSafe) << "the second hit restarted the wait";
    seconds(0.2f);
    EXPECT_TRUE(p->isRunToSafe);
    EXPECT_EQ(get<ProbeFollow>("p")->target, obj("s0"));
    EXPECT_EQ(get<ProbeNavAgent>("p")->speed, 1);
    EXPECT_FALSE(p->canBeTargeted);
}

TEST_F(PedestrianTest, NeverFleesTwiceInARowToTheSameSafePoint) {
    loadText(pedScene(R"("safePoints": ["s0", "s1", "s2"])"));
    steps(1);
    auto* p = get<NPCScript>("p");
    // -1 is no valid index, so the first round also proves that a flight sets currentSafePoint.
    int last = -1;
    // An even pick among three points would repeat about every third time, so 40 rounds make a
    // missing rule all but certain to show.
    for (int i = 0; i < 40; ++i) {
        p->RunToSafePoint();
        EXPECT_NE(p->currentSafePoint, last);
        last = p->currentSafePoint;
        // The safe points are listed in the order s0, s1, s2, so the index can be turned straight
        // into the object name.
        EXPECT_EQ(get<ProbeFollow>("p")->target, obj("s" + std::to_string(last)));
    }
    loadText(pedScene(R"("safePoints": ["s1"])"));
    steps(1);
    // With a single entry the rule against repeats cannot hold, so the same target is accepted
    // each time.
    for (int i = 0; i < 3; ++i) get<NPCScript>("p")->RunToSafePoint();
    EXPECT_EQ(get<ProbeFollow>("p")->target, obj("s1"));
    EXPECT_EQ(get<NPCScript>("p")->currentSafePoint, -1) << "one safe point leaves the index alone";
}

TEST_F(PedestrianTest, AGuardIsWokenOnlyByAPedestrianFleeingAfterAHit) {
    // The guard stands 5 from the pedestrian, and serves as the safe point itself in the scene
    // below.
    const std::string guard = R"(, {"id": "guard", "name": "guard", "position": [5, 0, 0], "components": [
        {"type": "HealthManager"}, {"type": "ProbeFollow"}, {"type": "EnemyAI", "gameManager": "GameManager"}]})";
    for (bool byHit : {true, false}) {
        SCOPED_TRACE(byHit ? "fled after a hit" : "sent off by aim");
        loadText(pedScene(R"("safePoints": ["guard"])", guard));
        steps(1);
        auto* p = get<NPCScript>("p");
        if (byHit) {
            p->GetHit(1, false, false);
            // Just past the five second wait, so the flight has begun by itself as a result of the
            // hit.
            seconds(5.1f);
        } else {
            // Starts the same flight with no hit before it, which is the one difference between
            // the two cases.
            p->RunToSafePoint();
        }
        steps(1);
        EXPECT_FALSE(get<EnemyAI>("guard")->playerDetected) << "still far from the guard";
        // ProbeFollow only stores its target and moves nothing, so the test has to carry the
        // pedestrian to within 0.5 of the guard.
        obj("p")->transform().setPosition({5, 0, 0.5f});
        steps(1);
        EXPECT_EQ(get<EnemyAI>("guard")->playerDetected, byHit);
        // After a hit the guard turns to the player and the pedestrian's target is cleared on the
        // next line; otherwise the guard has no target and the pedestrian keeps the guard as its
        // own.
        EXPECT_EQ(get<ProbeFollow>("guard")->target, byHit ? obj("player") : nullptr);
        EXPECT_EQ(get<ProbeFollow>("p")->target, byHit ? nullptr : obj("guard"));
    }
}

TEST_F(PedestrianTest, DeathKeepsNegativeHealthAndRunsOnce) {
    struct Case {
        bool increment;
        int kills;
    };
    for (Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.increment);
        loadText(pedScene(std::string(R"("isUpdate": true, "incrementEnemiesKilled": )") + (c.increment ? "true" : "false")));
        steps(1);
        auto* p = get<NPCScript>("p");
        // 50 - 70 = -20, and the value is kept below zero.
        p->GetHit(70, true, true);
        EXPECT_EQ(get<HealthManager>("p")->health, -20);
        EXPECT_TRUE(p->isDead);
        EXPECT_EQ(obj("p")->tag, "Untagged");
        // The kill count depends on the increment flag, while the arrows are updated in both
        // cases.
        EXPECT_EQ(level()->kills, c.kills);
        EXPECT_EQ(level()->arrows, 1);
        EXPECT_TRUE(get<ProbeRagdoll>("p")->isRagdoll);
        EXPECT_TRUE(anim("p")->flag("Dead"));
        // A second deduction would give -90, and repeated death steps would show as two arrow
        // updates.
        p->GetHit(70, true, true);
        EXPECT_EQ(level()->kills, c.kills) << "death steps run once";
        EXPECT_EQ(level()->arrows, 1);
        EXPECT_EQ(get<HealthManager>("p")->health, -20) << "no damage once at or below 0";
    }
}

TEST_F(PedestrianTest, HitNPCSwapsOnce) {
    // The fighter starts inactive and acts as a template; its animator and motor sit on the child,
    // not on the root.
    loadText(pedScene("", R"(, {"id": "fighter", "name": "fighter", "active": false, "children": [
        {"name": "body", "components": [{"type": "ProbeAnimator"}, {"type": "CharacterMotor"}]}]},
      {"id": "scenery", "name": "scenery", "position": [3, 0, 4], "components": [{"type": "PedestrianAttack", "afterAttackPedestrian": "fighter"}]})"));
    steps(1);
    auto* pa = get<PedestrianAttack>("scenery");
    pa->HitNPC();
    // Called again before any step has run, while the scenery object is still there, so the second
    // call must be ignored for one copy to result.
    pa->HitNPC();
    steps(1);
    EXPECT_EQ(obj("scenery"), nullptr) << "the scenery pedestrian is gone";
    int copies = 0;
    // Walks all objects instead of looking up by name, since the template and its copy may share
    // one; the active check leaves the template out.
    for (auto& o : scene().objects())
        if (o->name == "fighter" && o->activeSelf()) {
            ++copies;
            EXPECT_EQ(o->transform().position(), Vec3(3, 0, 4));
            auto* a = o->transform().child(0)->object().getComponent<ProbeAnimator>();
            EXPECT_EQ(a->count("GetHit"), 1);
            // ProbeAnimator counts a ResetTrigger call under the trigger name with :reset
            // appended.
            EXPECT_EQ(a->count("CancelGetHit:reset"), 1);
        }
    EXPECT_EQ(copies, 1);
}

using PatrolTest = ActorsTest;

TEST_F(PatrolTest, LoopsAndHandlesOneArrivalPerTwoSeconds) {
    loadText(R"({"objects": [{"id": "w0", "name": "w0"}, {"id": "w1", "name": "w1"}, {"id": "w2", "name": "w2"},
      {"id": "a", "name": "a", "components": [{"type": "ProbeNavAgent", "remainingDistance": 10}, {"type": "ProbeFollow"},
        {"type": "RunCirclesNavMesh", "speed": 1.2, "waypoint": ["w0", "w1", "w2"]}]}]})");
    steps(1);
    auto* nav = get<ProbeNavAgent>("a");
    auto* patrol = get<RunCirclesNavMesh>("a");
    EXPECT_EQ(nav->speed, 1.2f);
    EXPECT_EQ(nav->stoppingDistance, 1);
    // The patrol has picked its first waypoint by the end of the first step, before any arrival.
    std::vector<std::string> visited{get<ProbeFollow>("a")->target->name};
    for (int i = 0; i < 4; ++i) {
        nav->remainingDistance = 0.5f;  // arrived; stays "arrived" for a while
        // The agent reads as arrived for 50 steps in a row, yet only one advance may follow, as
        // all of them fall inside the two seconds.
        seconds(1.0f);
        nav->remainingDistance = 10;
        visited.push_back(get<ProbeFollow>("a")->target->name);
        if (visited.back() == "w0") {
            // Going from the last index, 2, back to 0 must still record where the walker came
            // from.
            EXPECT_EQ(patrol->previousWaypoint, 2);
        }
        // Makes 2.1 s since the arrival, so the next round is past the two second limit and its
        // arrival counts.
        seconds(1.1f);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"w0", "w1", "w2", "w0", "w1"})) << "one advance per arrival";
}

TEST_F(PatrolTest, ANonLoopingPatrolBreaksOffAtTheStopPoint) {
    // A remaining distance of 0 means the agent has arrived from the start, so one step is enough
    // to reach the stop point at index 2 and switch the patrol off.
    loadText(R"({"objects": [{"id": "w0", "name": "w0"}, {"id": "w1", "name": "w1"}, {"id": "w2", "name": "w2"},
      {"id": "a", "name": "a", "components": [{"type": "ProbeNavAgent", "remainingDistance": 0}, {"type": "ProbeFollow"},
        {"type": "RunCirclesNavMesh", "repeatWaypoints": false, "allowStop": true, "stopWaypoint": 2,
         "waypoint": ["w0", "w1", "w2"]}]}]})");
    steps(1);
    EXPECT_EQ(get<ProbeFollow>("a")->target, obj("w2"));
    EXPECT_FALSE(get<RunCirclesNavMesh>("a")->enabled());
}

}  // namespace
}  // namespace zn::test
