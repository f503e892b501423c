// Level 1's gun reticle, played through the real game binary: the HUD's crosshair images
// are wired to both player bodies and the camera, shown only when a gun is selected, and
// the green twin replaces the white one while the view rests on an enemy.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(Level1Crosshair, ShowsWithAGunAndTurnsGreenOnAnEnemy) {
    struct Case {
        const char* what;
        int weapon;
        bool faceTheSmoker;  // stand six metres behind the smoking thug, who is in the view's centre
        bool reticle, white, green;
    };
    const Case cases[] = {
        {"a gun, looking down the street", 2, false, true, true, false},
        {"a gun, the view on an enemy", 2, true, true, false, true},
        {"the hammer", 1, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Prefs(dir.path()).SetInt("SelectedWeapon", c.weapon);
        {
            std::ofstream script(dir.file("s.jsonl"));
            script << R"({"at": 3.2, "press": "PlayButton"})" << "\n";
            if (c.faceTheSmoker) script << R"({"at": 3.6, "teleport": "zanterMale", "to": [1.45, 0, -20]})" << "\n";
            script << R"({"at": 4, "dump": ["crosshairs.active", "crosshair.active", "crosshairgreen.active",)"
                      R"( "zanterMale.PlayerScript.crosshair", "zanterMale.PlayerScript.crosshairgreen",)"
                      R"( "femalezanter.PlayerScript.crosshair", "femalezanter.PlayerScript.crosshairgreen",)"
                      R"( "player_Cam.Crosshair.reticle"]})" << "\n"
                   << R"({"at": 4.1, "quit": true})" << "\n";
        }
        std::string out;
        ASSERT_EQ(runZanter("--headless --scene 2 --script " + dir.file("s.jsonl") + " --data-dir " + dir.path(), &out),
                  0)
            << out;
        std::ifstream dumped(dir.file("dump.jsonl"));
        std::string line;
        ASSERT_TRUE(std::getline(dumped, line)) << out;
        const nlohmann::json v = nlohmann::json::parse(line)["values"];
        for (const char* body : {"zanterMale", "femalezanter"}) {
            EXPECT_EQ(v[std::string(body) + ".PlayerScript.crosshair"], "crosshair") << body;
            EXPECT_EQ(v[std::string(body) + ".PlayerScript.crosshairgreen"], "crosshairgreen") << body;
        }
        EXPECT_EQ(v["player_Cam.Crosshair.reticle"], "crosshairs");
        EXPECT_EQ(v["crosshairs.active"], c.reticle);
        EXPECT_EQ(v["crosshair.active"], c.white);
        EXPECT_EQ(v["crosshairgreen.active"], c.green);
    }
}

}  // namespace
}  // namespace zn::test
