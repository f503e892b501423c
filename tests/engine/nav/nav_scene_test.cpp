// Agents in a loaded scene: the navmesh is baked from the scene's static colliders at
// load, AIFollow walks an agent to its target, re-plans and stands when told to.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/nav/AIFollow.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// A floor, a wall with a gap at its far end, a follower and its target.
const char* kYard = R"({"objects": [
  {"name": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "wall", "position": [0, 1.5, -3], "components": [{"type": "BoxCollider", "size": [1, 3, 34]}]},
  {"name": "crate", "position": [8, 0.5, 8], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                                           {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "goal", "position": [6, 0, -10]},
  {"name": "thug", "position": [-6, 0, -10], "components": [
     {"type": "NavMeshAgent", "speed": 4, "stoppingDistance": 1.5},
     {"type": "AIFollow", "target": "goal"}]}
]})";

// Loads kYard into a new engine before the test body runs and keeps borrowed pointers into that
// scene. A test that loads text again looks its objects up afresh and leaves these pointers alone.
class NavSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The systems go in before the text is loaded, since the navmesh is baked during the load.
        addSimulationSystems(*engine);
        loadText(kYard);
        thug = scene().find("thug");
        goal = scene().find("goal");
        agent = thug->getComponent<NavMeshAgent>();
        follow = thug->getComponent<AIFollow>();
    }
    // Frames of 0.02 s, so steps(50) plays one second.
    void steps(int n) { frames(n, 0.02f); }
    Object* thug = nullptr;
    Object* goal = nullptr;
    NavMeshAgent* agent = nullptr;
    AIFollow* follow = nullptr;
};

// The wall runs from z -20 to 14 (centre -3, half length 17) on a floor that ends at z 20, so the
// only way across is the strip beyond z 14. Straight across it is 12 units; round the end it is
// roughly 24 there and 24 back.
TEST_F(NavSceneTest, FollowerWalksAroundTheWallAndStopsWithinStoppingDistance) {
    ASSERT_TRUE(NavSystem::get()->mesh().ready());
    ASSERT_TRUE(agent->isOnNavMesh());
    steps(3);
    EXPECT_GT(agent->remainingDistance(), 2 * 20.0f) << "the way leads round the wall's end";
    bool passedGap = false;
    // The distance also reads 0 when there is no path, so i > 10 keeps such a reading from ending
    // the walk early. A thousand steps are 20 s, 80 units at speed 4, for a way of about 50.
    for (int i = 0; i < 1000 && !(agent->remainingDistance() <= agent->stoppingDistance && i > 10); ++i) {
        steps(1);
        // Latched, as the agent is back at low z when the walk ends. Start and goal both lie at z
        // -10, so z above 13 is reached only by going to the wall's end.
        passedGap |= thug->transform().position().z > 13;
    }
    EXPECT_TRUE(passedGap);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
    steps(50);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
    EXPECT_LT(glm::length(agent->velocity()), 0.3f);
    EXPECT_LT(distance(thug->transform().position(), goal->transform().position()), agent->stoppingDistance + 0.3f);
}

TEST_F(NavSceneTest, FollowerReplansWhenTheTargetMovesAndStandsWhenItIsCleared) {
    goal->transform().setPosition({-6, 0, 5});
    steps(250);
    EXPECT_LT(distance(thug->transform().position(), Vec3(-6, 0, 5)), 2.0f);
    goal->transform().setPosition({-15, 0, -15});
    steps(5);
    EXPECT_NEAR(agent->destination().x, -15, 0.3f);
    EXPECT_NEAR(agent->destination().z, -15, 0.3f);
    steps(20);
    // The agent has some 20 units to go and has walked for only half a second, so it is cut off
    // well before its goal.
    follow->target = nullptr;
    steps(40);
    const Vec3 stood = thug->transform().position();
    steps(50);
    EXPECT_LT(distance(thug->transform().position(), stood), 0.05f);
    EXPECT_GT(distance(stood, Vec3(-15, 0, -15)), 3.0f) << "stopped on the way";
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavSceneTest, StoppedAgentHoldsItsPathAndWalksOnWhenReleased) {
    steps(20);
    agent->isStopped = true;
    // Ten steps to slow down, so that only drift after that counts.
    steps(10);
    const Vec3 held = thug->transform().position();
    steps(30);
    EXPECT_LT(distance(thug->transform().position(), held), 0.05f);
    // Stopping keeps the path, unlike clearing the target, which brings the remaining distance to
    // 0.
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    steps(30);
    EXPECT_GT(distance(thug->transform().position(), held), 1.0f);
}

TEST_F(NavSceneTest, AgentOffTheMeshIsLoggedAndStaysPut) {
    std::string log;
    // The capture points at a local string, so it is taken off before that string goes out of
    // scope.
    logging::setCapture(&log);
    Object* lost = scene().createObject("lost");
    lost->transform().localPosition = {100, 0, 100};
    auto* a = lost->addComponent<NavMeshAgent>();
    lost->addComponent<AIFollow>()->target = goal;
    steps(20);
    logging::setCapture(nullptr);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_NE(log.find("\"lost\" is not near the navigation mesh"), std::string::npos) << log;
    EXPECT_EQ(lost->transform().position(), Vec3(100, 0, 100));
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavSceneTest, CrowdOnTheWorkerWalksExactlyAsTheCrowdInLine) {
    // The same scene played with the crowd beside Bullet's step and without: the same
    // places, bit for bit, every step. A second agent and a pushed crate make it busier.
    auto play = [this](bool beside) {
        NavSystem::get()->crowdBesideSimulation = beside;
        NavSystem::get()->crowdWorkerMinAgents = 1;  // two agents: the worker takes them anyway
        loadText(kYard);
        Object* other = scene().createObject("other");
        other->transform().localPosition = {6, 0, -12};
        other->addComponent<NavMeshAgent>()->speed = 3;
        // The target is itself walking, so this agent has to keep re-planning.
        other->addComponent<AIFollow>()->target = scene().find("thug");
        std::vector<Vec3> track;
        for (int i = 0; i < 300; ++i) {
            steps(1);
            // Two entries a step: the follower at even places, the second agent at odd ones.
            track.push_back(scene().find("thug")->transform().position());
            track.push_back(other->transform().position());
        }
        return track;
    };
    const std::vector<Vec3> inLine = play(false);
    EXPECT_EQ(play(true), inLine);
    // Compares the follower with itself: front() is its first place and entry 598 of 600 its last.
    // Without this, two runs that never moved would agree too.
    EXPECT_GT(distance(inLine.front(), inLine[inLine.size() - 2]), 5.0f) << "the follower walked";
}

TEST_F(NavSceneTest, ReloadingTheSceneLoadsTheCachedBake) {
    // Every test of the fixture loads the same kYard first, so this holds only while no bake
    // carries over from one test to the next.
    EXPECT_FALSE(NavSystem::get()->lastBuildFromCache());
    const int polys = NavSystem::get()->mesh().polygonCount();
    loadText(kYard);
    EXPECT_TRUE(NavSystem::get()->lastBuildFromCache());
    EXPECT_EQ(NavSystem::get()->mesh().polygonCount(), polys);
    EXPECT_TRUE(scene().find("thug")->getComponent<NavMeshAgent>()->isOnNavMesh());
}

// Someone who is not an agent (the player) stands on the way: the walker goes round
// without ever stepping into them and still arrives; an agent held still for a
// knock-out right against them stays where it was put; a knocked-out body keeps nobody out.
TEST_F(NavSceneTest, AgentsKeepOutOfBodiesThatAreNotAgents) {
    // The walker starts 0.1 off the line through the player. The held agent overlaps the other
    // player: they are 0.2 apart where the radii add up to 0.65.
    loadText(R"({"objects": [
      {"name": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
      {"name": "goal", "position": [6, 0, 0]},
      {"name": "walker", "position": [-6, 0, 0.1], "components": [
         {"type": "NavMeshAgent", "speed": 3, "radius": 0.35, "stoppingDistance": 0.2},
         {"type": "AIFollow", "target": "goal"}]},
      {"name": "held", "position": [0.2, 0, 4], "components": [{"type": "NavMeshAgent", "speed": 0, "radius": 0.35}]},
      {"name": "player", "position": [0, 0, 0], "components": [{"type": "NavMeshObstacle", "radius": 0.3},
         {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}]},
      {"name": "other player", "position": [0, 0, 4], "components": [{"type": "NavMeshObstacle", "radius": 0.3}]}
    ]})");
    Object* walker = scene().find("walker");
    Object* held = scene().find("held");
    const Vec3 heldAt = held->transform().position();
    const Vec3 body = scene().find("player")->transform().position();
    float closest = 100;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        const Vec3 p = walker->transform().position();
        closest = std::min(closest, glm::length(Vec3(p.x - body.x, 0, p.z - body.z)));
    }
    EXPECT_GE(closest, 0.35f + 0.3f - 0.01f) << "the walker stepped into the body";
    EXPECT_LT(distance(walker->transform().position(), Vec3(6, 0, 0)), 0.6f) << "and still got where it was going";
    EXPECT_LT(distance(held->transform().position(), heldAt), 0.01f);
    // Knocked out (its capsule off), the body is walked over.
    scene().find("player")->getComponent<CapsuleCollider>()->setEnabled(false);
    // Following itself, the walker has no reason to leave the spot it is warped to.
    walker->getComponent<AIFollow>()->target = scene().find("walker");
    // 0.1 from the body's centre, where an active body would keep it 0.65 away. Only the capsule
    // is off; the obstacle component stays enabled.
    walker->getComponent<NavMeshAgent>()->warp({0.1f, 0, 0});
    steps(5);
    EXPECT_LT(glm::length(Vec3(walker->transform().position().x, 0, walker->transform().position().z)), 0.3f);
}

}  // namespace
}  // namespace zn::test
