// The fighters' own sounds in level 1, read from the dump of the bodies' and the gun's audio
// sources: clothes rustle as the body sets off and swings, a jump and its landing, the
// hammer's and a thug's swings apart from their hits; a reload sounds and a trigger pulled
// during it only clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

bool has(const nlohmann::json& list, const std::string& clip) {
    return std::find(list.begin(), list.end(), clip) != list.end();
}

std::vector<nlohmann::json> play(TempDir& dir, const std::string& script) {
    std::ofstream(dir.file("s.jsonl")) << script;
    std::string out;
    EXPECT_EQ(runZanter("--headless --scene 2 --script " + dir.file("s.jsonl") + " --data-dir " + dir.path(), &out), 0)
        << out;
    return readDumps(dir.path());
}

TEST(Level1Foley, TheBodyRustlesSwingsJumpsAndLands) {
    TempDir dir;
    Prefs(dir.path()).SetInt("TutorialHint", 1);  // a returning player: the play button starts the level at once
    const std::string heard = R"("dump": ["zanterMale.AudioSource.recentOneShots"]})";
    const auto d = play(dir, R"({"at": 3.2, "press": "PlayButton"}
{"at": 3.9, )" + heard + R"(
{"at": 4.0, "axis": "Vertical", "value": 1}
{"at": 4.3, )" + heard + R"(
{"at": 5.0, "axis": "Vertical", "value": 0}
{"at": 5.5, "hold": "Fire1", "for": 0.1}
{"at": 5.7, )" + heard + R"(
{"at": 8.0, "call": "zanterMale.ThirdPersonInput.Jump"}
{"at": 8.05, )" + heard + R"(
{"at": 9.0, )" + heard + R"(
{"at": 9.1, "quit": true})");
    ASSERT_EQ(d.size(), 5u);
    auto at = [&](size_t i) { return d[i]["values"]["zanterMale.AudioSource.recentOneShots"]; };
    EXPECT_TRUE(at(0).empty()) << "standing still makes no sound: " << at(0);
    EXPECT_TRUE(has(at(1), "cloth") || has(at(1), "cloth2")) << "setting off rustles: " << at(1);
    // The hammer (the default weapon) swings through the air: its hit would sound on a victim.
    EXPECT_TRUE(has(at(2), "whoosh2")) << at(2);
    EXPECT_FALSE(has(at(2), "hammer")) << "a swing at nothing is no hit: " << at(2);
    EXPECT_EQ(at(3).back(), "jump") << at(3);
    EXPECT_EQ(at(4).back(), "land") << at(4);
}

// A thug who sees the player comes to fight: his swings are heard as they start, landing or not.
TEST(Level1Foley, AThugsSwingsCutTheAir) {
    TempDir dir;
    Prefs(dir.path()).SetInt("TutorialHint", 1);
    const auto d = play(dir, R"({"at": 3.2, "press": "PlayButton"}
{"at": 6, "teleport": "zanterMale", "to": [17, 0, 1]}
{"at": 14, "dump": ["Thug Walker.AudioSource.recentOneShots", "Thug Walker.EnemyAI.inFightingStance"]}
{"at": 14.1, "quit": true})");
    ASSERT_EQ(d.size(), 1u);
    const auto& heard = d[0]["values"]["Thug Walker.AudioSource.recentOneShots"];
    ASSERT_TRUE(d[0]["values"]["Thug Walker.EnemyAI.inFightingStance"].get<bool>());
    EXPECT_TRUE(has(heard, "bark")) << heard;
    EXPECT_TRUE(has(heard, "whoosh")) << heard;
}

TEST(Level1Foley, AReloadSoundsAndATriggerPulledDuringItOnlyClicks) {
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("SelectedWeapon", 2);  // the pistol
        store.SetInt("TutorialHint", 1);    // a returning player: the play button starts the level at once
    }
    const auto d = play(dir, R"({"at": 3.2, "press": "PlayButton"}
{"at": 4.5, "press": "ReloadButton"}
{"at": 4.6, "dump": ["zanterMale.ThirdPersonController.isReloading", "zanterMale.AudioSource.recentOneShots"]}
{"at": 4.7, "hold": "Fire1", "for": 0.1}
{"at": 5.0, "dump": ["Pistol.PlayerWeaponScript.emptyClicks", "Pistol.AudioSource.recentOneShots"]}
{"at": 6.0, "hold": "Fire1", "for": 0.1}
{"at": 6.3, "dump": ["zanterMale.ThirdPersonController.isReloading", "Pistol.PlayerWeaponScript.emptyClicks", "Pistol.AudioSource.recentOneShots"]}
{"at": 6.4, "quit": true})");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(d[0]["values"]["zanterMale.ThirdPersonController.isReloading"].get<bool>());
    EXPECT_TRUE(has(d[0]["values"]["zanterMale.AudioSource.recentOneShots"], "reload"));
    // Mid-reload the trigger clicks and no shot goes off.
    EXPECT_EQ(d[1]["values"]["Pistol.PlayerWeaponScript.emptyClicks"], 1);
    EXPECT_EQ(d[1]["values"]["Pistol.AudioSource.recentOneShots"], nlohmann::json::array({"empty_click"}));
    // Reloaded, it fires again.
    EXPECT_FALSE(d[2]["values"]["zanterMale.ThirdPersonController.isReloading"].get<bool>());
    EXPECT_EQ(d[2]["values"]["Pistol.PlayerWeaponScript.emptyClicks"], 1);
    EXPECT_EQ(d[2]["values"]["Pistol.AudioSource.recentOneShots"].back(), "gunshot");
}

// The phone's silent mode, as the run starts in it (--silent-mode) and as the ringer switch
// flips it mid-run: the output is muted while it lasts and comes back after; the level's own
// mix and the stored settings are left as they were.
TEST(Level1SilentMode, MutesTheOutputWhileItLastsAndStoresNothing) {
    struct Case {
        const char* what;
        const char* flag;
        const char* silentModeAt2_5;  // the ringer switch at 2.5 s ("" none)
        bool silentAt[3];             // at 2, 3 and 4 s; at 3.5 s silent mode ends
    };
    const Case cases[] = {
        {"started silent", " --silent-mode", "", {true, true, false}},
        {"switched mid-run", "", R"({"at": 2.5, "silentMode": "on"})", {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Prefs(dir.path()).SetInt("SoundVolume", 80);
        const std::string dump =
            R"("dump": ["audio.silenced", "audio.loudest", "prefs.SoundVolume", "prefs.Sound", "Soundscape.Soundscape.musicLevel"]})";
        std::ofstream(dir.file("s.jsonl")) << R"({"at": 2, )" << dump << "\n"
                                           << c.silentModeAt2_5 << "\n"
                                           << R"({"at": 3, )" << dump << "\n"
                                           << R"({"at": 3.5, "silentMode": "off"})" << "\n"
                                           << R"({"at": 4, )" << dump << "\n";
        std::string out;
        ASSERT_EQ(runZanter(std::string("--headless --scene 2 --seconds 4.2") + c.flag + " --script " + dir.file("s.jsonl") +
                                " --data-dir " + dir.path(),
                            &out),
                  0)
            << out;
        const auto d = readDumps(dir.path());
        ASSERT_EQ(d.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const auto& v = d[i]["values"];
            EXPECT_EQ(v["audio.silenced"], c.silentAt[i]) << "dump " << i;
            if (c.silentAt[i]) EXPECT_EQ(v["audio.loudest"].get<double>(), 0.0) << "dump " << i;
            else EXPECT_GT(v["audio.loudest"].get<double>(), 0.1) << "dump " << i;
            EXPECT_EQ(v["prefs.SoundVolume"], 80) << "dump " << i;
            EXPECT_TRUE(v["prefs.Sound"].is_null()) << "dump " << i;
            EXPECT_NEAR(v["Soundscape.Soundscape.musicLevel"].get<double>(), d[0]["values"]["Soundscape.Soundscape.musicLevel"].get<double>(), 1e-6);
        }
        EXPECT_EQ(Prefs(dir.path()).GetInt("SoundVolume"), 80);
    }
}

}  // namespace
}  // namespace zn::test
