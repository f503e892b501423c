// The phones' GL ES 3.0 path draws what the desktop's GL 3.3 path draws: level 1 at the
// same moment of the same seeded run, rendered offscreen on each context, agrees pixel for
// pixel within a small tolerance (the two differ only in shader precision and rounding).
// And a run that draws only its screenshots' frames shows what one drawing every frame does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/render/Image.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

// The share of pixels (every second one of every second row) that differ by more than
// `by` in a channel, and the mean largest channel difference.
struct Difference {
    double mean = 0, share = 0;
};
Difference compare(const Image& a, const Image& b, float by) {
    double total = 0;
    int far = 0, n = 0;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2) {
            const Color p = a.pixel(x, y), q = b.pixel(x, y);
            const float d = std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
            total += d;
            far += d > by;
            ++n;
        }
    return {total / n, double(far) / n};
}

// Two moments of one run, drawn three ways: on GL with every frame drawn, on GL drawing
// only the screenshots' frames (what the tests use), and on GL ES the same way. At 11 s
// the player stands in front of the smoking thug, who alerts: his "!" is up at 12.5 s and
// gone again at 13.6 s, two seconds on.
TEST(Level1Gles, TheSameMomentLooksTheSameOnGlAndGlesAndWithOnlyTheShotDrawn) {
    TempDir dir;
    std::ofstream(dir.file("shot.jsonl")) << R"({"at": 3, "press": "PlayButton"}
{"at": 11, "teleport": "zanterMale", "to": [2, 0, -10]}
{"at": 12.5, "screenshot": "alert.png"}
{"at": 13.6, "screenshot": "later.png"}
{"at": 13.8, "quit": true})";
    struct Run {
        const char* context;
        const char* flags;
    };
    const Run runs[3] = {{"gl", ""}, {"gl", "--shots-only "}, {"gles", "--shots-only "}};
    const char* shots[2] = {"alert.png", "later.png"};
    Image frames[3][2];
    for (int i = 0; i < 3; ++i) {
        const std::string data = dir.file(std::to_string(i));
        std::string out;
        setenv("ZN_GL", runs[i].context, 1);
        const int code = runZanter(std::string("-v --offscreen ") + runs[i].flags + "--fps 10 --scene 2 --seconds 60 --script " +
                                       dir.file("shot.jsonl") + " --data-dir " + data,
                                   &out);
        unsetenv("ZN_GL");
        ASSERT_EQ(code, 0) << out;
        // The window falls back to the other kind when the asked one does not open.
        const bool gotGles = out.find("OpenGL ES") != std::string::npos;
        if (gotGles != (std::string(runs[i].context) == "gles"))
            GTEST_SKIP() << "no offscreen " << runs[i].context << " context here";
        for (int k = 0; k < 2; ++k) {
            expectNotBlank(data + "/" + shots[k]);
            frames[i][k] = Image::readPng(data + "/" + shots[k]);
            ASSERT_EQ(frames[i][k].width, frames[0][0].width);
            ASSERT_EQ(frames[i][k].height, frames[0][0].height);
        }
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(shots[k]);
        // Nothing the picture shows depends on the frames drawn before it.
        const Difference skipped = compare(frames[0][k], frames[1][k], 1.5f / 255);
        EXPECT_EQ(skipped.share, 0.0) << "pixels that change when only the shots' frames are drawn";
        // GL ES differs only in shader precision and rounding.
        const Difference gles = compare(frames[0][k], frames[2][k], 0.1f);
        EXPECT_LT(gles.mean, 0.01) << "mean per-pixel difference between GL and GLES";
        EXPECT_LT(gles.share, 0.01) << "share of pixels that differ by more than 10%";
    }
}

}  // namespace
}  // namespace zn::test
