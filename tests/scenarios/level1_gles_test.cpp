// The phones' GL ES 3.0 path draws what the desktop's GL 3.3 path draws: level 1 at the
// same moment of the same seeded run, rendered offscreen on each context, agrees pixel for
// pixel within a small tolerance (the two differ only in shader precision and rounding).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/render/Image.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(Level1Gles, TheSameMomentLooksTheSameOnGlAndGles) {
    TempDir dir;
    std::ofstream(dir.file("shot.jsonl")) << R"({"at": 3, "press": "PlayButton"}
{"at": 13, "screenshot": "frame.png"}
{"at": 13.2, "quit": true})";
    Image frames[2];
    const char* contexts[2] = {"gl", "gles"};
    for (int i = 0; i < 2; ++i) {
        const std::string data = dir.file(contexts[i]);
        std::string out;
        setenv("ZN_GL", contexts[i], 1);
        const int code = runZanter("-v --offscreen --fps 10 --scene 2 --seconds 60 --script " + dir.file("shot.jsonl") +
                                       " --data-dir " + data,
                                   &out);
        unsetenv("ZN_GL");
        ASSERT_EQ(code, 0) << out;
        // The window falls back to the other kind when the asked one does not open.
        const bool gotGles = out.find("OpenGL ES") != std::string::npos;
        if (gotGles != (i == 1)) GTEST_SKIP() << "no offscreen " << contexts[i] << " context here";
        expectNotBlank(data + "/frame.png");
        frames[i] = Image::readPng(data + "/frame.png");
    }
    ASSERT_EQ(frames[0].width, frames[1].width);
    ASSERT_EQ(frames[0].height, frames[1].height);
    double total = 0;
    int far = 0, n = 0;
    for (int y = 0; y < frames[0].height; y += 2)
        for (int x = 0; x < frames[0].width; x += 2) {
            const Color a = frames[0].pixel(x, y), b = frames[1].pixel(x, y);
            const float d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            total += d;
            far += d > 0.1f;
            ++n;
        }
    EXPECT_LT(total / n, 0.01) << "mean per-pixel difference between GL and GLES";
    EXPECT_LT(double(far) / n, 0.01) << "share of pixels that differ by more than 10%";
}

}  // namespace
}  // namespace zn::test
