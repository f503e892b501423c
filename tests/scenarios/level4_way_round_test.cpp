// Level 4 as laid out, on the real scene: the cameras matter to winning (the navmesh's
// shortest way from the police uniform to the bank's side door runs through a camera's
// reach, and the bot's unseen walk, WalkPastCameras, finds a way round that no camera
// reaches at any heading of its sweep), and the city's skyline keeps off the bank's lot.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/nav/NavSystem.h"
#include "game/bot/BotHands.h"
#include "game/bot/WalkPastCameras.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class Level4WayRound : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addSimulationSystems(*engine);
        std::string error;
        ASSERT_TRUE(engine->scenes().loadFileNow(ZN_SOURCE_DIR "/content/scenes/5_level4.json", 5, &error)) << error;
        frames(2);
    }
    Vec3 at(const char* name) {
        Object* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->transform().position() : Vec3(0);
    }
};

// The points every half metre along a polyline.
std::vector<Vec3> along(const std::vector<Vec3>& line) {
    std::vector<Vec3> out;
    for (size_t i = 1; i < line.size(); ++i) {
        const float len = distance(flat(line[i - 1]), flat(line[i]));
        for (float t = 0; t < len; t += 0.5f) out.push_back(line[i - 1] + (line[i] - line[i - 1]) * (t / len));
    }
    if (!line.empty()) out.push_back(line.back());
    return out;
}

TEST_F(Level4WayRound, TheShortWayToTheSideDoorIsWatchedAndTheWayRoundIsNot) {
    NavSystem* nav = NavSystem::get();
    ASSERT_TRUE(nav && nav->mesh().ready());
    const Vec3 from = at("PoliceUniform"), to = at("SideDoor");
    WalkPastCameras inSight;
    inSight.margin = 0;  // exactly the zones, at every heading of every sweep

    std::vector<Vec3> shortest;
    ASSERT_TRUE(nav->mesh().findPath(from, to, &shortest));
    shortest.insert(shortest.begin(), from);
    int watched = 0;
    for (const Vec3& p : along(shortest)) watched += inSight.watched(p);
    EXPECT_GT(watched, 0) << "the shortest way passes in front of the cameras";

    WalkPastCameras walk;
    ASSERT_TRUE(walk.plan(from, to));
    std::vector<Vec3> round = walk.route();
    round.insert(round.begin(), from);
    EXPECT_LT(distance(flat(round.back()), flat(to)), 1.0f);
    for (const Vec3& p : along(round)) EXPECT_FALSE(inSight.watched(p)) << "at " << p.x << ", " << p.z;
    for (size_t i = 1; i < round.size(); ++i) {
        std::vector<Vec3> leg;
        EXPECT_TRUE(nav->mesh().findPath(round[i - 1], round[i], &leg)) << "each leg is on the walkable ground";
    }
}

TEST_F(Level4WayRound, NoSkylineTowerStandsOnTheBankLot) {
    Object* lot = scene().find("LotGround");
    ASSERT_NE(lot, nullptr);
    const Vec3 c = lot->transform().position();
    const Vec3 half = lot->getComponent<BoxCollider>()->size * 0.5f;
    int towers = 0;
    for (const auto& o : scene().objects()) {
        if (o->name != "FarTower") continue;
        ++towers;
        const Vec3 p = o->transform().position();
        const Vec3 h = o->getComponent<MeshRenderer>()->size * 0.5f;
        const bool overlaps = std::abs(p.x - c.x) < h.x + half.x && std::abs(p.z - c.z) < h.z + half.z;
        EXPECT_FALSE(overlaps) << "a tower at " << p.x << ", " << p.z;
    }
    EXPECT_GT(towers, 20) << "the skyline still stands round the city";
}

}  // namespace
}  // namespace zn::test
