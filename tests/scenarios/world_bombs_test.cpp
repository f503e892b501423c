// Bombs and missiles on the world showcase street through the headless runner: planting
// at a bomb site with the one shared bomb button, the explosion cutscene's parts and
// timing, the homing missile's choice between two equally near targets, the launcher.
#include <gtest/gtest.h>

#include "tests/support/ScriptRun.h"

namespace zn::test {
namespace {

// Bomb site 1 stands at (7.6, 0.16, 27), site 2 across the street; the button is one.
TEST(WorldBombs, ProgressIsKeptOnReleaseAndTheButtonDrivesEverySite) {
    ScriptRun r;
    const std::string fill = R"("BombSite.Bomb.ld_fill", "BombSite2.Bomb.ld_fill", "BombSite.Bomb.isTriggered", "zanterMale.ThirdPersonInput.lockmovement")";
    const std::string script = R"({"at": 0.1, "set": "Controllers.active", "value": true}
{"at": 0.2, "teleport": "zanterMale", "to": [7.6, 0.16, 27]}
{"at": 0.5, "dump": ["Btn_Bomb.active", "progressBar.active"]}
{"at": 0.6, "down": "Btn_Bomb"}
{"at": 1.6, "dump": [)" + fill + R"(, "progressBar.active", "progressFill.Image.fillAmount"]}
{"at": 1.6, "up": "Btn_Bomb"}
{"at": 2.6, "dump": [)" + fill + R"(]}
{"at": 2.7, "down": "Btn_Bomb"}
{"at": 3.2, "teleport": "zanterMale", "to": [1, 0, 27]}
{"at": 3.5, "dump": [)" + fill + R"(, "Btn_Bomb.active", "progressBar.active"]}
{"at": 3.6, "teleport": "zanterMale", "to": [7.6, 0.16, 27]}
{"at": 3.7, "down": "Btn_Bomb"}
{"at": 7.6, "dump": [)" + fill + R"(, "BombSite.Bomb.enabled", "BombSite2.Bomb.enabled", "Btn_Bomb.active", "progressBar.active", "progressFill.Image.fillAmount", "BombCutscene.active", "Site2Done.active"]}
{"at": 7.7, "teleport": "zanterMale", "to": [1, 0, 27]}
{"at": 8.0, "teleport": "zanterMale", "to": [7.6, 0.16, 27]}
{"at": 8.3, "dump": ["Btn_Bomb.active"]}
{"at": 8.4, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 10), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0]["Btn_Bomb.active"], true) << "the player at the site is offered the button";
    EXPECT_EQ(d[0]["progressBar.active"], false);
    // One second held: a fifth of the bar, on both sites, the player held still.
    EXPECT_NEAR(d[1]["BombSite.Bomb.ld_fill"].get<double>(), 0.2, 0.01);
    EXPECT_NEAR(d[1]["BombSite2.Bomb.ld_fill"].get<double>(), 0.2, 0.01);
    EXPECT_EQ(d[1]["BombSite.Bomb.isTriggered"], true);
    EXPECT_EQ(d[1]["zanterMale.ThirdPersonInput.lockmovement"], true);
    EXPECT_EQ(d[1]["progressBar.active"], true);
    EXPECT_NEAR(d[1]["progressFill.Image.fillAmount"].get<double>(), 0.2, 0.01);
    // Let go: the fill waits where it was, and the player stays locked.
    EXPECT_EQ(d[2]["BombSite.Bomb.ld_fill"], d[1]["BombSite.Bomb.ld_fill"]);
    EXPECT_EQ(d[2]["BombSite.Bomb.isTriggered"], false);
    EXPECT_EQ(d[2]["zanterMale.ThirdPersonInput.lockmovement"], true);
    // Walking off while holding hides the button and the bar; a hidden button cannot stay
    // held, so it lets go, and the fill waits again.
    EXPECT_EQ(d[3]["Btn_Bomb.active"], false);
    EXPECT_EQ(d[3]["progressBar.active"], false);
    EXPECT_EQ(d[3]["BombSite.Bomb.isTriggered"], false);
    EXPECT_NEAR(d[3]["BombSite.Bomb.ld_fill"].get<double>(), 0.3, 0.01);
    // Full: the first site completes (the cutscene starts), frees the player and retires.
    // It clears the shared button in the same step, so the second stops just short.
    EXPECT_EQ(d[4]["BombSite.Bomb.enabled"], false);
    EXPECT_EQ(d[4]["BombSite.Bomb.ld_fill"], 0);
    EXPECT_EQ(d[4]["BombSite.Bomb.isTriggered"], false);
    EXPECT_EQ(d[4]["zanterMale.ThirdPersonInput.lockmovement"], false);
    EXPECT_EQ(d[4]["Btn_Bomb.active"], false);
    EXPECT_EQ(d[4]["progressBar.active"], false);
    EXPECT_EQ(d[4]["progressFill.Image.fillAmount"], 0);
    EXPECT_EQ(d[4]["BombCutscene.active"], true);
    EXPECT_EQ(d[4]["BombSite2.Bomb.enabled"], true);
    EXPECT_GT(d[4]["BombSite2.Bomb.ld_fill"].get<double>(), 0.9);
    EXPECT_EQ(d[4]["Site2Done.active"], false);
    // A finished site offers nothing any more.
    EXPECT_EQ(d[5]["Btn_Bomb.active"], false);
}

// The cutscene switched on at 1.0 s: fade 1.5 s, the model on camera for 5 s, three
// explosions 0.3 s apart, 3.5 s more, then the end actions: 10.9 s in all.
TEST(WorldBombs, TheExplosionCutscenePlaysItsPartsOnTime) {
    ScriptRun r;
    const std::string script = R"({"at": 1.0, "set": "BombCutscene.active", "value": true}
{"at": 2.4, "dump": ["zanterMale.active", "CutsceneCamera.active"]}
{"at": 2.6, "dump": ["zanterMale.active", "CutsceneCamera.active", "player_Cam.active", "controls.active", "CutsceneCamera.CameraFollow.target", "crate1.position"]}
{"at": 7.4, "dump": ["exp1.active"]}
{"at": 7.6, "dump": ["exp1.active", "exp2.active", "BombCutscene/Bomb/Timer.active", "BombCutscene/Bomb/Stick3.active", "crate1.Rigidbody.isKinematic", "crate2.Rigidbody.isKinematic", "CutsceneCamera.CameraFollow.enabled", "CutsceneCamera.CameraFollow.target", "CutsceneCamera.CameraShaker.enabled", "CutsceneCamera.CameraShaker.ToShake"]}
{"at": 8.3, "dump": ["exp3.active", "BombCutscene/Bomb/Stick1.active", "BombCutscene/Bomb/Stick2.active", "crate3.Rigidbody.isKinematic", "crate4.Rigidbody.isKinematic", "crate1.position"]}
{"at": 11.85, "dump": ["zanterMale.active", "CutsceneCamera.active"]}
{"at": 11.95, "dump": ["zanterMale.active", "CutsceneCamera.active", "player_Cam.active", "controls.active"]}
{"at": 12.0, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 14), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[0]["zanterMale.active"], true) << "still fading out";
    EXPECT_EQ(d[0]["CutsceneCamera.active"], false);
    EXPECT_EQ(d[1]["zanterMale.active"], false);
    EXPECT_EQ(d[1]["CutsceneCamera.active"], true);
    EXPECT_EQ(d[1]["player_Cam.active"], false);
    EXPECT_EQ(d[1]["controls.active"], false);
    EXPECT_EQ(d[1]["CutsceneCamera.CameraFollow.target"], "CutsceneZanterMale");
    EXPECT_EQ(d[2]["exp1.active"], false);
    // The first explosion hides the bomb's fourth child, throws the first crate and hands
    // the camera from following to shaking.
    EXPECT_EQ(d[3]["exp1.active"], true);
    EXPECT_EQ(d[3]["exp2.active"], false);
    EXPECT_EQ(d[3]["BombCutscene/Bomb/Timer.active"], false);
    EXPECT_EQ(d[3]["BombCutscene/Bomb/Stick3.active"], true);
    EXPECT_EQ(d[3]["crate1.Rigidbody.isKinematic"], false);
    EXPECT_EQ(d[3]["crate2.Rigidbody.isKinematic"], true);
    EXPECT_EQ(d[3]["CutsceneCamera.CameraFollow.enabled"], false);
    EXPECT_TRUE(d[3]["CutsceneCamera.CameraFollow.target"].is_null());
    EXPECT_EQ(d[3]["CutsceneCamera.CameraShaker.enabled"], true);
    EXPECT_EQ(d[3]["CutsceneCamera.CameraShaker.ToShake"], true);
    // Three explosions: three children hidden, three crates thrown, the fourth left.
    EXPECT_EQ(d[4]["exp3.active"], true);
    EXPECT_EQ(d[4]["BombCutscene/Bomb/Stick2.active"], false);
    EXPECT_EQ(d[4]["BombCutscene/Bomb/Stick1.active"], true);
    EXPECT_EQ(d[4]["crate3.Rigidbody.isKinematic"], false);
    EXPECT_EQ(d[4]["crate4.Rigidbody.isKinematic"], true);
    EXPECT_GT(d[4]["crate1.position"][1].get<double>(), d[1]["crate1.position"][1].get<double>() + 0.5) << "thrown up";
    // The end actions come at 10.9 s.
    EXPECT_EQ(d[5]["zanterMale.active"], false);
    EXPECT_EQ(d[6]["zanterMale.active"], true);
    EXPECT_EQ(d[6]["CutsceneCamera.active"], false);
    EXPECT_EQ(d[6]["player_Cam.active"], true);
    EXPECT_EQ(d[6]["controls.active"], true);
    EXPECT_GE(r.logCount("vibrate"), 2) << "the shake buzzes at its start and its end";
}

// The missile at (0, 1, 96) has two dummies 30 away, at x -1.5 and 1.5: the first in the
// scene is taken; it is removed on impact, the other stays.
TEST(WorldBombs, TheHomingMissileTakesTheFirstOfTwoEquallyNearTargets) {
    ScriptRun r;
    const std::string script = R"({"at": 0.3, "dump": ["HomingMissile.missile.target", "HomingMissile.missile.closetMissle"]}
{"at": 3.0, "dump": ["HomingMissile.position"]}
{"at": 8.0, "dump": ["TargetA.active", "TargetB.active", "HomingMissile.active", "MissileBlast.active"]}
{"at": 8.1, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 10), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["HomingMissile.missile.target"], "TargetA");
    EXPECT_EQ(d[0]["HomingMissile.missile.closetMissle"], "TargetA");
    EXPECT_NEAR(d[1]["HomingMissile.position"][2].get<double>(), 96 + 5 * 3.0, 0.6) << "5 units a second";
    EXPECT_LT(d[1]["HomingMissile.position"][0].get<double>(), 0.0) << "turning towards TargetA";
    EXPECT_TRUE(d[2]["TargetA.active"].is_null()) << "removed outright";
    EXPECT_EQ(d[2]["TargetB.active"], true);
    EXPECT_TRUE(d[2]["HomingMissile.active"].is_null());
    EXPECT_EQ(d[2]["MissileBlast.active"], true);
}

// The launcher at (-6.5, 1.11, 46) faces across the street (+x).
TEST(WorldBombs, TheLauncherFiresOnePerPressAndBurstsWhenThePlayerKnocksIntoIt) {
    ScriptRun r;
    const std::string script = R"({"at": 0.5, "hold": "Left Ctrl", "for": 0.3}
{"at": 1.0, "dump": ["RocketLauncher.missileNEW.rocketClone", "RocketLauncher.missileNEW.expPrefab"]}
{"at": 1.5, "teleport": "zanterMale", "to": [-7.4, 0.16, 46]}
{"at": 2.0, "dump": ["RocketLauncher.missileNEW.expPrefab", "LauncherBlast.active"]}
{"at": 3.5, "dump": ["RocketLauncher.missileNEW.rocketClone", "RocketLauncher.missileNEW.expPrefab"]}
{"at": 3.6, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 5), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["RocketLauncher.missileNEW.rocketClone"], "Rocket");
    EXPECT_TRUE(d[0]["RocketLauncher.missileNEW.expPrefab"].is_null());
    EXPECT_EQ(d[1]["RocketLauncher.missileNEW.expPrefab"], "LauncherBlast");
    EXPECT_TRUE(d[2]["RocketLauncher.missileNEW.rocketClone"].is_null());
    EXPECT_TRUE(d[2]["RocketLauncher.missileNEW.expPrefab"].is_null());
    EXPECT_EQ(r.logCount("rocket"), 0) << "no warnings about the rocket";
}

}  // namespace
}  // namespace zn::test
