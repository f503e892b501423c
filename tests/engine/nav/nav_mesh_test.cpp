// Navmesh bake and crowd on their own: a floor with a wall that has one gap.
#include <gtest/gtest.h>

#include <limits>

#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"

namespace zn {
namespace {

// Bakes small scenes into a NavMesh and lets agents of a Crowd walk on it without the rest of the
// engine. Most of the tests share one floor, split by a wall with a gap at its far end, so a route
// across has a known shape and a least length. The mesh has to be baked before a Crowd is made on
// it, and the agents move only while update is called with this fixed step. Simulated time is
// therefore steps * 0.02 s, and the loop counts are chosen as time limits for a walk.
constexpr float kDt = 0.02f;
const Quat kNoTurn{1, 0, 0, 0};

// 40 x 40 floor; a wall along x = 0 from z = -20 to z = 14, leaving a gap at the far end.
NavGeometry walledFloor() {
    NavGeometry g;
    // Boxes are given by centre and half sizes, so this floor has its top at y = 0. The wall below
    // it spans z = -3 - 17 = -20 to -3 + 17 = 14.
    g.addBox({0, -0.5f, 0}, kNoTurn, {20, 0.5f, 20});
    g.addBox({0, 1.5f, -3}, kNoTurn, {0.5f, 1.5f, 17});
    return g;
}

// Bakes the walled floor anew for each test. A failed ASSERT in SetUp keeps gtest from running the
// test body, so the tests can rely on a ready mesh.
struct NavFixture : ::testing::Test {
    NavMesh mesh;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(mesh.bake(walledFloor(), NavBakeSettings{}, &error)) << error;
    }
    // Adds up the segments between neighbouring corners. Starting at 1 makes an empty or
    // one-corner path give 0.
    float pathLength(const std::vector<Vec3>& c) {
        float s = 0;
        for (size_t i = 1; i < c.size(); ++i) s += glm::length(c[i] - c[i - 1]);
        return s;
    }
};

TEST_F(NavFixture, PathGoesAroundTheWallThroughTheGap) {
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh.findPath({-5, 0, -10}, {5, 0, -10}, &corners));
    ASSERT_GE(corners.size(), 3u);
    bool viaGap = false;
    // The wall ends at z = 14, so a corner beyond 13.5 shows that the path turned there.
    for (auto& c : corners) viaGap |= c.z > 13.5f;
    EXPECT_TRUE(viaGap);
    // From z = -10 to the wall's end at 14 is 24, and the same again on the way back, so a shorter
    // path would have cut through the wall. The straight distance is just 10.
    EXPECT_GT(pathLength(corners), 2 * 24.0f);
    EXPECT_NEAR(corners.back().x, 5, 0.3f);
    EXPECT_NEAR(corners.back().z, -10, 0.3f);
}

TEST_F(NavFixture, PointsOffTheMeshAreNotPlaced) {
    Vec3 p;
    EXPECT_TRUE(mesh.nearestPoint({3, 0.5f, 3}, NavMesh::defaultReach(), &p));
    EXPECT_NEAR(p.y, 0, 0.25f);
    // The floor ends at 20, far out of reach from 100. The crowd refuses the same point with -1,
    // so check the id before using it.
    EXPECT_FALSE(mesh.nearestPoint({100, 0, 100}, NavMesh::defaultReach(), &p));
    Crowd crowd(mesh);
    EXPECT_EQ(crowd.add({100, 0, 100}, {}), -1);
}

TEST_F(NavFixture, AgentReachesItsDestinationAndStopsWithinStoppingDistance) {
    Crowd crowd(mesh);
    CrowdAgentSettings s;
    s.speed = 4;
    s.stoppingDistance = 1.0f;
    int a = crowd.add({-5, 0, -10}, s);
    ASSERT_GE(a, 0);
    ASSERT_TRUE(crowd.setDestination(a, {5, 0, -10}));
    // The limit lies below the straight distance of 10, so the check holds before the route around
    // the wall is worked out.
    EXPECT_GT(crowd.remainingDistance(a), 9.0f) << "known before the first step";
    // 1500 steps are 30 s. At speed 4 the route of about 50 units takes some 13 s, which leaves
    // time to slow down and stand.
    for (int i = 0; i < 1500; ++i) crowd.update(kDt);
    EXPECT_LE(crowd.remainingDistance(a), 1.0f);
    EXPECT_LT(glm::length(crowd.position(a) - Vec3(5, 0, -10)), 1.3f);
    EXPECT_LT(glm::length(crowd.velocity(a)), 0.3f) << "stands once there";
}

TEST_F(NavFixture, AgentWalksAgainWhenTheDestinationMovesAndStandsWhenReset) {
    Crowd crowd(mesh);
    CrowdAgentSettings s;
    s.speed = 5;
    s.stoppingDistance = 0.5f;
    int a = crowd.add({-10, 0, 0}, s);
    ASSERT_TRUE(crowd.setDestination(a, {-10, 0, 8}));
    // 400 steps are 8 s, ample for 8 units at speed 5 and for the 16 units back.
    for (int i = 0; i < 400; ++i) crowd.update(kDt);
    EXPECT_LT(glm::length(crowd.position(a) - Vec3(-10, 0, 8)), 0.8f);
    ASSERT_TRUE(crowd.setDestination(a, {-10, 0, -8}));
    for (int i = 0; i < 400; ++i) crowd.update(kDt);
    EXPECT_LT(glm::length(crowd.position(a) - Vec3(-10, 0, -8)), 0.8f);
    ASSERT_TRUE(crowd.setDestination(a, {-10, 0, 8}));
    // One second covers at most 5 of the 16 units, so resetPath catches the agent in the middle of
    // its walk.
    for (int i = 0; i < 50; ++i) crowd.update(kDt);
    crowd.resetPath(a);
    // The agent gets a second to come to rest before its position is noted. After that it may not
    // drift.
    for (int i = 0; i < 50; ++i) crowd.update(kDt);
    const Vec3 stood = crowd.position(a);
    for (int i = 0; i < 50; ++i) crowd.update(kDt);
    EXPECT_LT(glm::length(crowd.position(a) - stood), 0.05f);
    EXPECT_EQ(crowd.remainingDistance(a), 0.0f);
}

TEST_F(NavFixture, AgentsWalkingAtEachOtherPassWithoutOverlapping) {
    Crowd crowd(mesh);
    CrowdAgentSettings s;
    s.radius = 0.4f;
    int a = crowd.add({-15, 0, 0}, s);
    int b = crowd.add({-5, 0, 0}, s);
    crowd.setDestination(a, {-5, 0, 0});
    crowd.setDestination(b, {-15, 0, 0});
    // Starts above the initial distance of 10, so the first step replaces it.
    float closest = 100;
    for (int i = 0; i < 500; ++i) {
        crowd.update(kDt);
        Vec3 d = crowd.position(a) - crowd.position(b);
        // Distance is measured on the ground plane, leaving height out. Two radii of 0.4 touch at
        // 0.8, and the limit of 0.6 allows a slight squeeze while passing.
        closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    EXPECT_GT(closest, 0.6f);
    EXPECT_LT(glm::length(crowd.position(a) - Vec3(-5, 0, 0)), 1.0f);
}

TEST_F(NavFixture, CrowdGrowsPastItsCapacityKeepingAgents) {
    // Room for two agents, then five are added, so the crowd has to grow while ids already handed
    // out stay valid. The check on ids[0] would show an agent lost or moved by that.
    Crowd crowd(mesh, 2);
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(crowd.add({-15.0f + i * 1.5f, 0, -15}, {}));
    for (int id : ids) ASSERT_GE(id, 0);
    EXPECT_EQ(crowd.count(), 5);
    EXPECT_NEAR(crowd.position(ids[0]).x, -15, 0.1f);
}

TEST(NavMeshPartition, EveryPartitioningBakesAMeshThatLeadsThroughTheGap) {
    // The partition changes how the walkable area is cut into regions, so polygons may differ. The
    // test asks for the same route through the gap and not for the same mesh.
    for (NavPartition p : {NavPartition::Watershed, NavPartition::Monotone, NavPartition::Layers}) {
        NavBakeSettings s;
        s.partition = p;
        NavMesh mesh;
        std::string error;
        ASSERT_TRUE(mesh.bake(walledFloor(), s, &error)) << int(p) << ": " << error;
        std::vector<Vec3> corners;
        ASSERT_TRUE(mesh.findPath({-5, 0, -10}, {5, 0, -10}, &corners)) << int(p);
        bool viaGap = false;
        for (auto& c : corners) viaGap |= c.z > 13.5f;
        EXPECT_TRUE(viaGap) << int(p);
    }
}

TEST_F(NavFixture, CrowdRadiusLimitBoundsItsAgents) {
    // A crowd for narrow agents still takes a wide one, as wide as its limit; a limit that
    // makes no sense falls back to the default.
    Crowd narrow(mesh, 8, 0.5f);
    EXPECT_FLOAT_EQ(narrow.maxAgentRadius(), 0.5f);
    CrowdAgentSettings wide;
    // 1.5 is three times the crowd's limit of 0.5. The agent must be accepted and still reach its
    // goal.
    wide.radius = 1.5f;
    const int a = narrow.add({-5, 0, -10}, wide);
    ASSERT_GE(a, 0);
    ASSERT_TRUE(narrow.setDestination(a, {-5, 0, 0}));
    for (int i = 0; i < 300; ++i) narrow.update(kDt);
    EXPECT_LT(glm::length(narrow.position(a) - Vec3(-5, 0, 0)), 0.5f);
    // NaN needs a check of its own, as it compares false with any number and passes a plain "<= 0"
    // test.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FLOAT_EQ(Crowd(mesh, 8, bad).maxAgentRadius(), kDefaultMaxAgentRadius);
}

TEST(NavMeshData, BakedDataLoadsBackAndBadInputFailsCleanly) {
    NavMesh a;
    ASSERT_TRUE(a.bake(walledFloor(), {}));
    NavMesh b;
    // Loading needs nothing but the baked bytes, neither geometry nor settings. Equal polygon and
    // corner counts show that both meshes answer alike.
    ASSERT_TRUE(b.load(a.data()));
    EXPECT_EQ(a.polygonCount(), b.polygonCount());
    std::vector<Vec3> ca, cb;
    ASSERT_TRUE(a.findPath({-5, 0, -10}, {5, 0, -10}, &ca));
    ASSERT_TRUE(b.findPath({-5, 0, -10}, {5, 0, -10}, &cb));
    EXPECT_EQ(ca.size(), cb.size());

    std::string error;
    NavMesh empty;
    EXPECT_FALSE(empty.bake(NavGeometry{}, {}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(empty.ready());
    EXPECT_FALSE(empty.load({1, 2, 3}, &error));
    // On a mesh that is not ready the query returns false, and the null corner list does no harm.
    EXPECT_FALSE(empty.findPath({0, 0, 0}, {1, 0, 1}, nullptr));
    NavGeometry wall;  // only a vertical face: nothing to walk on
    // The triangle lies in the plane x = 0, so there is geometry but no walkable surface, and the
    // bake must fail just as it does for empty input.
    wall.addTriangle({0, 0, 0}, {0, 3, 0}, {0, 3, 3});
    EXPECT_FALSE(empty.bake(wall, {}, &error));
}

}  // namespace
}  // namespace zn
