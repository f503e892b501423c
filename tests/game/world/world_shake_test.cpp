// The explosion shake's signal and bounds: smooth noise in -1..1, and a shaken camera
// that stays within the two radii across and up and never moves in depth.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/world/CameraShaker.h"
#include "game/world/Noise.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Samples the noise along a slanted line and shakes a camera frame by frame, keeping the extremes
// of each to compare with fixed bounds. The noise must stay within 0 to 1, swing widely and change
// little between near samples. The shake is started by ShakeCam and must hold the camera's depth,
// stay inside its bounds and end by itself once ShakeTime has passed.
TEST(WorldNoise, PerlinStaysInRangeAndIsSmooth) {
    float lo = 1, hi = 0, worstStep = 0;
    float last = Noise::perlin(0.123f, 0.456f);
    for (int i = 1; i < 20000; ++i) {
        const float x = 0.123f + i * 0.003f, y = 0.456f + i * 0.0021f;
        const float v = Noise::perlin(x, y);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        worstStep = std::max(worstStep, std::abs(v - last));
        last = v;
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.3f) << "it swings, not a constant";
    EXPECT_GT(hi, 0.7f);
    EXPECT_LT(worstStep, 0.02f) << "a small step of the sample point moves it a little";
}

class WorldShakeTest : public EngineTest {};

TEST_F(WorldShakeTest, TheDefaultShakeStaysWithinThreeAndAHalfAcrossAndUp) {
    loadText(R"({"objects": [{"name": "cam", "position": [2, 5, -7], "components": [{"type": "CameraShaker", "ShakeTime": 3}]}]})");
    Object* cam = scene().find("cam");
    auto* shaker = cam->getComponent<CameraShaker>();
    shaker->ShakeCam();
    float maxX = 0, maxY = 0;
    bool moved = false;
    // At 60 frames a second, 170 frames are about 2.83 s, still inside the 3 s shake; the 20
    // frames after the loop bring it to about 3.17 s, past its end.
    for (int i = 0; i < 170; ++i) {
        frames(1);
        const Vec3 p = cam->transform().position();
        EXPECT_FLOAT_EQ(p.z, -7.0f);
        // The offset is taken from the starting x of 2, as the next line does from the starting y
        // of 5.
        maxX = std::max(maxX, std::abs(p.x - 2));
        maxY = std::max(maxY, std::abs(p.y - 5));
        moved = moved || p.x != 2;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(shaker->ToShake);
    EXPECT_LE(maxX, 3.5f);
    EXPECT_LE(maxY, 3.5f);
    frames(20);
    EXPECT_FALSE(shaker->ToShake) << "over after ShakeTime";
}

}  // namespace
}  // namespace zn::test
