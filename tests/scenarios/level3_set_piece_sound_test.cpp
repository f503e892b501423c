// Level 3's set pieces as they sound: a street lamp hums while the player stands under it
// and is lit, the live fuse box snaps a spark now and then until it is broken, and of the
// humming lamps only the nearest few hold a voice.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(Level3SetPieceSound, ALampHumsWhileLitAndTheFuseBoxSparksUntilItBreaks) {
    TempDir dir;
    const std::string lamp1 = "StreetLamps/ShopLamp1/Lamp.AudioSource.sounding";
    const std::string lamp2 = "StreetLamps/ShopLamp2/Lamp.AudioSource.sounding";
    std::ofstream(dir.file("s.jsonl")) << R"({"at": 3.2, "press": "PlayButton"}
{"at": 3.5, "teleport": "zanterMale", "to": [-58, 0.16, -19.9]}
{"at": 4.0, "dump": [")" << lamp1 << R"(", ")" << lamp2 << R"(", "audio.playingLoops", "audio.soundingLoops"]}
{"at": 4.5, "teleport": "zanterMale", "to": [-51, 0.16, -10]}
{"at": 5.0, "dump": [")" << lamp1 << R"(", "audio.playingLoops"]}
{"at": 18.0, "dump": ["FuseBox.LiveWireSparks.snaps"]}
{"at": 18.1, "call": "FuseBox.PropHealth.Ondamage"}
{"at": 18.2, "call": "FuseBox.PropHealth.Ondamage"}
{"at": 18.3, "call": "FuseBox.PropHealth.Ondamage"}
{"at": 18.4, "dump": ["FuseBox.LiveWireSparks.snaps", "FuseBox.PropHealth.isDestroyed"]}
{"at": 34.0, "dump": ["FuseBox.LiveWireSparks.snaps"]}
{"at": 34.1, "quit": true})";
    std::string out;
    ASSERT_EQ(runZanter("--headless --scene 4 --script " + dir.file("s.jsonl") + " --data-dir " + dir.path(), &out), 0)
        << out;
    const auto d = readDumps(dir.path());
    ASSERT_EQ(d.size(), 5u);
    // Under the first shop lamp: lit, humming, the next lamp along dark and quiet.
    EXPECT_TRUE(d[0]["values"][lamp1].get<bool>());
    EXPECT_FALSE(d[0]["values"][lamp2].get<bool>());
    const int loopsUnderTheLamp = d[0]["values"]["audio.playingLoops"].get<int>();
    EXPECT_LE(d[0]["values"]["audio.soundingLoops"].get<int>(), AudioSource::kMaxPositionalLoops);
    // Walked away, the lamp goes out and stops humming.
    EXPECT_FALSE(d[1]["values"][lamp1].get<bool>());
    EXPECT_EQ(d[1]["values"]["audio.playingLoops"].get<int>(), loopsUnderTheLamp - 1);
    // 14 s of play, a snap every 2.5 to 7 s.
    const int before = d[2]["values"]["FuseBox.LiveWireSparks.snaps"].get<int>();
    EXPECT_GE(before, 2);
    EXPECT_LE(before, 6);
    EXPECT_TRUE(d[3]["values"]["FuseBox.PropHealth.isDestroyed"].get<bool>());
    EXPECT_EQ(d[4]["values"]["FuseBox.LiveWireSparks.snaps"].get<int>(), d[3]["values"]["FuseBox.LiveWireSparks.snaps"].get<int>())
        << "a broken box no longer snaps now and then";
}

}  // namespace
}  // namespace zn::test
