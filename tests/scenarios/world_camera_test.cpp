// Camera effects on the world showcase street through the runner: the explosion shake's
// guard and its resting offset, the recoil shake ending on its first frame, and
// screenshots with the K key, looked at as a player sees them.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/ScriptRun.h"

namespace zn::test {
namespace {

// The cutscene camera, active from 1.5 s after the rig is switched on (here at 1.0 s),
// shakes with a 1 s delay for 0.3 s.
TEST(WorldCamera, AShakeCallDuringTheDelayStartsASecondOneButNotDuringTheShake) {
    ScriptRun r;
    const std::string script = R"({"at": 0.5, "set": "CutsceneCamera.CameraShaker.waitTime", "value": 1.0}
{"at": 0.5, "set": "CutsceneCamera.CameraShaker.ShakeTime", "value": 0.3}
{"at": 1.0, "set": "BombCutscene.active", "value": true}
{"at": 3.0, "call": "CutsceneCamera.CameraShaker.ShakeCam"}
{"at": 3.5, "call": "CutsceneCamera.CameraShaker.ShakeCam"}
{"at": 4.1, "dump": ["CutsceneCamera.CameraShaker.ToShake"]}
{"at": 4.15, "call": "CutsceneCamera.CameraShaker.ShakeCam"}
{"at": 4.4, "dump": ["CutsceneCamera.CameraShaker.ToShake"]}
{"at": 4.6, "dump": ["CutsceneCamera.CameraShaker.ToShake"]}
{"at": 5.0, "dump": ["CutsceneCamera.CameraShaker.ToShake"]}
{"at": 5.3, "dump": ["CutsceneCamera.CameraShaker.ToShake"]}
{"at": 8.0, "dump": ["CutsceneCamera.position", "CutsceneCamera.CameraShaker.initPos", "CutsceneCamera.CameraShaker.ToShake"]}
{"at": 8.6, "dump": ["CutsceneCamera.position", "CutsceneCamera.CameraShaker.ToShake"]}
{"at": 9.5, "dump": ["CutsceneCamera.position", "CutsceneCamera.CameraShaker.initPos", "CutsceneCamera.CameraShaker.ToShake"]}
{"at": 10.2, "dump": ["CutsceneCamera.position"]}
{"at": 10.3, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 11), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 9u);
    EXPECT_EQ(d[0]["CutsceneCamera.CameraShaker.ToShake"], true) << "the first call shakes from 4.0 to 4.3";
    EXPECT_EQ(d[1]["CutsceneCamera.CameraShaker.ToShake"], false);
    EXPECT_EQ(d[2]["CutsceneCamera.CameraShaker.ToShake"], true) << "the call in the delay shakes from 4.5 to 4.8";
    EXPECT_EQ(d[3]["CutsceneCamera.CameraShaker.ToShake"], false);
    EXPECT_EQ(d[4]["CutsceneCamera.CameraShaker.ToShake"], false) << "the call while shaking was turned away";
    // The first explosion (7.5 s) shakes from 8.5 to 8.8; the camera then rests where the
    // last shaken frame left it, across and up from where it began, never in depth.
    EXPECT_EQ(d[6]["CutsceneCamera.CameraShaker.ToShake"], true);
    const auto& at = d[7]["CutsceneCamera.position"];
    const auto& from = d[7]["CutsceneCamera.CameraShaker.initPos"];
    EXPECT_EQ(d[7]["CutsceneCamera.CameraShaker.ToShake"], false);
    EXPECT_GT(std::abs(at[0].get<double>() - from[0].get<double>()) + std::abs(at[1].get<double>() - from[1].get<double>()), 1e-4);
    EXPECT_NEAR(at[2].get<double>(), from[2].get<double>(), 1e-4);
    EXPECT_LT(std::abs(at[0].get<double>() - from[0].get<double>()), 0.85 + 1e-3) << "bigRadius + smallRadius of this camera";
    EXPECT_EQ(d[8]["CutsceneCamera.position"], d[7]["CutsceneCamera.position"]) << "it stays there";
}

TEST(WorldCamera, TheFirstRecoilShakeEndsOnItsFirstFrameAndLaterOnesLastASecond) {
    ScriptRun r;
    const std::string shake = R"("player_Cam.CameraShaking.shaketrue", "player_Cam.CameraShaking.shakeDuration", "player_Cam.ThirdPersonCamera.enabled")";
    const std::string script = R"({"at": 0.5, "set": "player_Cam.ThirdPersonCamera.enabled", "value": false}
{"at": 0.5, "set": "player_Cam.CameraShaking.enabled", "value": true}
{"at": 0.5, "set": "player_Cam.CameraShaking.shaketrue", "value": true}
{"at": 0.53, "dump": [)" + shake + R"(]}
{"at": 1.0, "set": "player_Cam.ThirdPersonCamera.enabled", "value": false}
{"at": 1.0, "set": "player_Cam.CameraShaking.shaketrue", "value": true}
{"at": 1.5, "dump": [)" + shake + R"(]}
{"at": 2.1, "dump": [)" + shake + R"(]}
{"at": 2.2, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 4), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["player_Cam.CameraShaking.shaketrue"], false);
    EXPECT_EQ(d[0]["player_Cam.CameraShaking.shakeDuration"], 1.0);
    EXPECT_EQ(d[0]["player_Cam.ThirdPersonCamera.enabled"], true);
    EXPECT_EQ(d[1]["player_Cam.CameraShaking.shaketrue"], true);
    EXPECT_NEAR(d[1]["player_Cam.CameraShaking.shakeDuration"].get<double>(), 0.5, 0.05);
    EXPECT_EQ(d[1]["player_Cam.ThirdPersonCamera.enabled"], false);
    EXPECT_EQ(d[2]["player_Cam.CameraShaking.shaketrue"], false);
    EXPECT_EQ(d[2]["player_Cam.ThirdPersonCamera.enabled"], true);
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    if (!in) return {0, 0};
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

// Car 1 (ahead and to the left of the player's start) is set burning, then blown up; K
// takes a screenshot of each once the opening fade has cleared. Rendered offscreen.
TEST(WorldCamera, KSavesNumberedScreenshotsAtFourTimesTheRenderSize) {
    ScriptRun r;
    const std::string script = R"({"at": 0.1, "call": "car1.CarScript.GetHit", "args": [40]}
{"at": 0.1, "teleport": "zanterMale", "to": [-0.5, 0, 3]}
{"at": 2.9, "press": "PlayButton"}
{"at": 3.3, "key": "K"}
{"at": 3.4, "dump": ["prefs.Screenshot", "car1/Fire.active"]}
{"at": 3.5, "call": "car1.CarScript.GetHit", "args": [100]}
{"at": 3.85, "key": "K"}
{"at": 3.95, "dump": ["prefs.Screenshot", "wreck1.active"]}
{"at": 4.0, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 6, true), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["prefs.Screenshot"], 2) << "the first file of a fresh install is Screenshot1.png";
    EXPECT_EQ(d[0]["car1/Fire.active"], true);
    EXPECT_EQ(d[1]["prefs.Screenshot"], 3);
    EXPECT_EQ(d[1]["wreck1.active"], true);
    for (const char* name : {"Screenshot1.png", "Screenshot2.png"}) {
        const auto [w, h] = pngSize(r.file(name));
        EXPECT_EQ(w, 4 * 1444) << name;
        EXPECT_EQ(h, 4 * 650) << name;
    }
    if (const char* keep = std::getenv("ZN_KEEP_SHOTS"))
        for (const char* name : {"Screenshot1.png", "Screenshot2.png"})
            std::filesystem::copy_file(r.file(name), std::string(keep) + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace zn::test
