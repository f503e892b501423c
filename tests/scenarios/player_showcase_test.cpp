// The player's moves through the headless runner, in the arena: walk, run, crouch, the
// punch combo, a hammer swing, a pistol shot and a knock-out from behind. The same
// scene and script show the moves in a window (see tests/fixtures/player_showcase.jsonl).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

TEST(PlayerShowcase, PlaysEveryMoveThroughTheRunner) {
    TempDir dir;
    std::vector<std::string> args = {"zanter", "--headless", "--scene-file", ZN_FIXTURES_DIR "/player_arena.json",
                                     "--data-dir", dir.path(), "--seconds", "30",
                                     "--script", ZN_FIXTURES_DIR "/player_showcase.jsonl"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Options o;
    ParseResult r = parseOptions(int(argv.size()), argv.data(), o);
    ASSERT_FALSE(r.exit);
    ASSERT_EQ(runGame(o), 0);

    std::vector<nlohmann::json> dumps;  // in script order
    for (const std::string& line : readLines(dir.file("dump.jsonl")))
        dumps.push_back(nlohmann::json::parse(line)["values"]);
    ASSERT_EQ(dumps.size(), 8u);
    auto v = [&](int i, const char* key) { return dumps[size_t(i)][key]; };
    // 0: after two seconds of walking.
    EXPECT_GT(v(0, "zanterMale.position")[2].get<double>(), 2.5);
    EXPECT_EQ(v(0, "zanterMale.ThirdPersonController.animationState"), "Free Movement");
    // 1: running covers ground faster.
    EXPECT_GT(v(1, "zanterMale.position")[2].get<double>() - v(0, "zanterMale.position")[2].get<double>(), 4.0);
    // 2: crouching.
    EXPECT_EQ(v(2, "zanterMale.ThirdPersonController.isCrouching"), true);
    EXPECT_EQ(v(2, "zanterMale.ThirdPersonController.animationState"), "Free Crouch");
    // 3: the punch combo.
    EXPECT_EQ(v(3, "zanterMale.ThirdPersonController.animationState"), "PunchCombo");
    // 4: a hammer swing with the hammer in the hand.
    EXPECT_EQ(v(4, "zanterMale.PlayerScript.isAttacking"), true);
    EXPECT_EQ(v(4, "PlayerBodies/zanterMale/MeleeWeaponMesh.active"), true);
    // 5: one pistol shot at the second thug.
    EXPECT_EQ(v(5, "Thug 2.HealthManager.health"), 75);
    EXPECT_EQ(v(5, "zanterMale.ThirdPersonController.animationState"), "Fire");
    // 6: the knock-out from behind runs; 7: its clip has finished the thug.
    EXPECT_EQ(v(6, "zanterMale.ThirdPersonController.animationState").get<std::string>().rfind("KnockOutAnim", 0), 0u);
    EXPECT_EQ(v(7, "Thug.EnemyAI.isDead"), true);
    EXPECT_EQ(v(7, "Thug.HealthManager.health"), 0);
    EXPECT_EQ(v(7, "zanterMale.ThirdPersonController.stickEnabled"), true);
}

}  // namespace
}  // namespace zn::test
