// The opponents' fixture street (tests/fixtures/actors_street.json) through the headless
// runner: what a window shows is what these dumps hold. Thugs close in and square up to
// the player, the gunman fires its burst once the pedestrian in its line of fire has fled,
// and a thug killed with the ragdoll on ends up lying on the street.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

using nlohmann::json;

float flatDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

// Degrees between where an object faces (its yaw) and the way to `target`.
float facingError(const json& euler, const json& from, const json& target) {
    const float want = std::atan2(target[0].get<float>() - from[0].get<float>(), target[2].get<float>() - from[2].get<float>());
    float d = std::fmod(euler[1].get<float>() - want * 180.0f / 3.14159265f, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::abs(d);
}

TEST(ActorsStreet, ThugsCloseInTheGunmanFiresAndADeadThugLiesOnTheStreet) {
    TempDir dir;
    const std::string script = dir.file("street.jsonl");
    std::ofstream(script) << R"({"at": 1.0, "dump": ["pedestrian.NPCScript.isTargeted", "thug1.LocomotionSpeed.speed", "thug2.LocomotionSpeed.speed", "pedestrian.position"]}
{"at": 4.0, "dump": ["zanterMale.position", "zanterMale.ThirdPersonController.health", "thug1.position", "thug1.eulerAngles", "thug1.EnemyAI.inFightingStance", "thug1.LocomotionSpeed.speed", "thug2.position", "thug2.eulerAngles", "thug2.EnemyAI.inFightingStance", "thug2.LocomotionSpeed.speed", "gunman.EnemyAI.bulletsPerBurst", "pedestrian.NPCScript.canBeTargeted"]}
{"at": 4.1, "call": "thug2.EnemyAI.GetHit", "args": [1000, true, true]}
{"at": 6.5, "dump": ["thug2/mixamorig:Hips.position", "thug2.EnemyAI.isDead", "GameManager.GameManager.enemiesDefeated", "pedestrian.position"]}
{"at": 6.6, "quit": true})";
    std::vector<std::string> args = {"zanter", "--headless", "--scene-file", ZN_FIXTURES_DIR "/actors_street.json",
                                     "--data-dir", dir.path(), "--seconds", "8", "--script", script};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Options o;
    ASSERT_FALSE(parseOptions(int(argv.size()), argv.data(), o).exit);
    ASSERT_EQ(runGame(o), 0);
    std::vector<json> d;
    for (const std::string& line : readLines(dir.file("dump.jsonl"))) d.push_back(json::parse(line)["values"]);
    ASSERT_EQ(d.size(), 3u);

    // 1 s: the pedestrian cowers under the gunman's aim; the thugs are on their way.
    EXPECT_EQ(d[0]["pedestrian.NPCScript.isTargeted"], true);
    for (const char* t : {"thug1", "thug2"}) EXPECT_GT(d[0][std::string(t) + ".LocomotionSpeed.speed"].get<float>(), 1.0f) << t;

    // 4 s: both thugs stand at arm's length, facing the player, fists up.
    const json& player = d[1]["zanterMale.position"];
    for (std::string t : {"thug1", "thug2"}) {
        SCOPED_TRACE(t);
        EXPECT_LT(flatDistance(d[1][t + ".position"], player), 1.4f);
        EXPECT_LT(facingError(d[1][t + ".eulerAngles"], d[1][t + ".position"], player), 20.0f);
        EXPECT_EQ(d[1][t + ".EnemyAI.inFightingStance"], true);
        EXPECT_LT(d[1][t + ".LocomotionSpeed.speed"].get<float>(), 0.2f) << "standing, not walking on the spot";
    }
    // The pedestrian ran from the aim; the gunman then had a clear line and fired its burst.
    EXPECT_EQ(d[1]["pedestrian.NPCScript.canBeTargeted"], false);
    EXPECT_EQ(d[1]["gunman.EnemyAI.bulletsPerBurst"], 0);
    EXPECT_LT(d[1]["zanterMale.ThirdPersonController.health"].get<float>(), 100.0f);

    // 6.5 s: the ragdolled thug lies on the street, neither floating nor sunk into it.
    const float hips = d[2]["thug2/mixamorig:Hips.position"][1].get<float>();
    EXPECT_LT(hips, 0.45f);
    EXPECT_GT(hips, 0.0f);
    EXPECT_EQ(d[2]["thug2.EnemyAI.isDead"], true);
    EXPECT_EQ(d[2]["GameManager.GameManager.enemiesDefeated"], 1);
    EXPECT_GT(flatDistance(d[2]["pedestrian.position"], d[0]["pedestrian.position"]), 1.5f) << "on its way to a safe point";
}

}  // namespace
}  // namespace zn::test
