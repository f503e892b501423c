// Level 6's set pieces on the real scene through the headless runner: the bomb sites that
// hand on from one to the next (and keep their fill when the button is let go), the
// explosion cutscene whose end completes the level, the crane's homing missile and the
// rocket nest, which hurt a player in the open and spare one under cover.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/ScriptRun.h"

namespace zn::test {
namespace {

const char* const kLevel6 = ZN_SOURCE_DIR "/content/scenes/7_level6.json";

// Site A stands at (13.5, 0.16, 16) in the lot's south-west; B and C wait their turn.
TEST(Level6SetPieces, SiteAKeepsItsFillOverAReleaseAndHandsOnToSiteB) {
    ScriptRun r;
    const std::string fill = R"("BombSiteA.Bomb.ld_fill", "BombSiteA.Bomb.isTriggered", "zanterMale.ThirdPersonInput.lockmovement")";
    const std::string script = R"({"at": 0.1, "set": "Controllers.active", "value": true}
{"at": 0.2, "dump": ["BombSiteB.active", "BombSiteC.active", "BeaconB.active", "ObjectiveArrow.LookAt2D.currentTarget"]}
{"at": 0.3, "teleport": "zanterMale", "to": [13.5, 0.16, 16]}
{"at": 0.6, "hold": "Gamepad X", "for": 1.0}
{"at": 2.6, "dump": [)" + fill + R"(]}
{"at": 2.7, "down": "Btn_Bomb"}
{"at": 6.9, "dump": [)" + fill + R"(, "BombSiteA.Bomb.enabled", "BombSiteB.active", "BombSiteC.active", "BeaconA.active", "BeaconB.active", "CraneMissile.active", "MissileWarning.active", "ObjectiveArrow.LookAt2D.currentTarget"]}
{"at": 7.0, "quit": true})";
    ASSERT_EQ(r.run(kLevel6, script, 10), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["BombSiteB.active"], false) << "one site at a time: the bomb button drives every site that is on";
    EXPECT_EQ(d[0]["BombSiteC.active"], false);
    EXPECT_EQ(d[0]["BeaconB.active"], false);
    EXPECT_EQ(d[0]["ObjectiveArrow.LookAt2D.currentTarget"], "BeaconA");
    // One second held on the gamepad, then let go: a fifth of the bar stays, the player
    // still held in place; the touch button finishes it.
    EXPECT_NEAR(d[1]["BombSiteA.Bomb.ld_fill"].get<double>(), 0.2, 0.01);
    EXPECT_EQ(d[1]["BombSiteA.Bomb.isTriggered"], false);
    EXPECT_EQ(d[1]["zanterMale.ThirdPersonInput.lockmovement"], true);
    // Four more seconds fill it: the site retires and the next one lights up.
    EXPECT_EQ(d[2]["BombSiteA.Bomb.enabled"], false);
    EXPECT_EQ(d[2]["zanterMale.ThirdPersonInput.lockmovement"], false);
    EXPECT_EQ(d[2]["BombSiteB.active"], true);
    EXPECT_EQ(d[2]["BombSiteC.active"], false);
    EXPECT_EQ(d[2]["BeaconA.active"], false);
    EXPECT_EQ(d[2]["BeaconB.active"], true);
    EXPECT_EQ(d[2]["ObjectiveArrow.LookAt2D.currentTarget"], "BeaconB");
    EXPECT_EQ(d[2]["CraneMissile.active"], true) << "the first charge sets the crane's missile off";
    EXPECT_EQ(d[2]["MissileWarning.active"], true);
}

// Switched on at 1 s, the cutscene fades (1.5 s), shows the model (5 s), sets off six blasts
// 0.3 s apart (the building goes in the fifth) and ends 3.5 s later, at 12.8 s; its end
// completes the level after 3 s more, and the panel comes 2 s after that.
TEST(Level6SetPieces, TheBlastBringsTheBuildingDownAndItsEndCompletesTheLevel) {
    ScriptRun r;
    const std::string script = R"({"at": 1.0, "set": "BombCutscene.active", "value": true}
{"at": 7.7, "dump": ["exp1.active", "CutsceneCamera.CameraShaker.enabled", "CutsceneCamera.CameraShaker.ToShake", "KesslerWorks.active"]}
{"at": 12.6, "dump": ["KesslerWorks.active", "KesslerRubble.active", "Collapse3.active", "LevelCompletePanel.activeInHierarchy"]}
{"at": 17.4, "dump": ["LevelCompletePanel.activeInHierarchy"]}
{"at": 18.4, "dump": ["LevelCompletePanel.activeInHierarchy"]}
{"at": 18.5, "quit": true})";
    ASSERT_EQ(r.run(kLevel6, script, 22), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["exp1.active"], true);
    EXPECT_EQ(d[0]["CutsceneCamera.CameraShaker.enabled"], true) << "the first blast shakes the camera";
    EXPECT_EQ(d[0]["CutsceneCamera.CameraShaker.ToShake"], true);
    EXPECT_EQ(d[0]["KesslerWorks.active"], true);
    EXPECT_EQ(d[1]["KesslerWorks.active"], false);
    EXPECT_EQ(d[1]["KesslerRubble.active"], true);
    EXPECT_EQ(d[1]["Collapse3.active"], true);
    EXPECT_EQ(d[1]["LevelCompletePanel.activeInHierarchy"], false);
    EXPECT_EQ(d[2]["LevelCompletePanel.activeInHierarchy"], false) << "the end actions' 3 s and the panel's 2 s";
    EXPECT_EQ(d[3]["LevelCompletePanel.activeInHierarchy"], true);
}

// Where the player stands when a weapon comes for it, and whether it should be hurt.
struct Cover {
    const char* where;
    float x, y, z;
    bool hurt;
};
void PrintTo(const Cover& c, std::ostream* os) { *os << c.where; }

class Level6Missile : public ::testing::TestWithParam<Cover> {};

// The crane's missile, set off with the player standing still: it bursts on the player in
// the open yard, and on the floors above a player who took cover under them.
TEST_P(Level6Missile, HurtsAPlayerInTheOpenOnly) {
    const Cover c = GetParam();
    ScriptRun r;
    const std::string at = "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + "]";
    const std::string script = R"({"at": 0.3, "teleport": "zanterMale", "to": )" + at + R"(}
{"at": 0.5, "set": "CraneMissile.active", "value": true}
{"at": 1.0, "dump": ["CraneMissile.missile.target"]}
{"at": 11.0, "dump": ["CraneMissile.active", "zanterMale.ThirdPersonController.health"]}
{"at": 11.1, "quit": true})";
    ASSERT_EQ(r.run(kLevel6, script, 14), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["CraneMissile.missile.target"], "zanterMale") << "it seeks the player";
    EXPECT_TRUE(d[1]["CraneMissile.active"].is_null()) << "it has burst";
    const double health = d[1]["zanterMale.ThirdPersonController.health"].get<double>();
    if (c.hurt) {
        EXPECT_LT(health, 100);
        EXPECT_GE(health, 70) << "one missile hurts, it does not kill";
    } else {
        EXPECT_EQ(health, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, Level6Missile,
                         ::testing::Values(Cover{"at site A in the open yard", 13.5f, 0.16f, 16, true},
                                           Cover{"under the floors of the building", 30.5f, 0.16f, 30.5f, false}),
                         [](const ::testing::TestParamInfo<Cover>& i) { return i.param.hurt ? "InTheOpen" : "UnderCover"; });

class Level6RocketNest : public ::testing::TestWithParam<Cover> {};

// The nest fires every 2.5 s from a second after the player sets foot on the lot, down the
// line x = 24; a rocket bursts on the player standing in that line and on the dock wall
// beyond it otherwise. Off the lot it stays quiet, and the player's punches never fire it.
TEST_P(Level6RocketNest, FiresOnItsBeatWhileThePlayerIsOnTheLot) {
    const Cover c = GetParam();
    ScriptRun r;
    const std::string at = "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + "]";
    const std::string script = R"({"at": 0.3, "teleport": "zanterMale", "to": )" + at + R"(}
{"at": 0.6, "hold": "Left Ctrl", "for": 0.2}
{"at": 3.9, "dump": ["NestTimer.ActionTimer.timesRun", "zanterMale.ThirdPersonController.health", "RocketNest.missileNEW.rocketClone"]}
{"at": 4.0, "quit": true})";
    ASSERT_EQ(r.run(kLevel6, script, 6), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 1u);
    const bool onTheLot = c.x > 7 && c.z > 7;
    EXPECT_EQ(d[0]["NestTimer.ActionTimer.timesRun"], onTheLot ? 2 : 0) << "fired at 1.3 s and 3.8 s";
    if (!onTheLot) {
        EXPECT_TRUE(d[0]["RocketNest.missileNEW.rocketClone"].is_null()) << "a punch fired the nest";
    }
    const double health = d[0]["zanterMale.ThirdPersonController.health"].get<double>();
    if (c.hurt) {
        EXPECT_LT(health, 100);
    } else {
        EXPECT_EQ(health, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, Level6RocketNest,
                         ::testing::Values(Cover{"in the line of fire", 24, 0.16f, 14, true},
                                           Cover{"on the lot, off the line", 13.5f, 0.16f, 16, false},
                                           Cover{"in the street, off the lot", 0, 0, -30, false}),
                         [](const ::testing::TestParamInfo<Cover>& i) {
                             return i.param.hurt ? std::string("InTheLine") : i.param.x > 7 ? "OffTheLine" : "OffTheLot";
                         });

}  // namespace
}  // namespace zn::test
