// Level 1 as the player sees it: offscreen frames at the start, in the first fight and at
// its knock-out show the player's character (zanter1's purple jacket) where the follow
// camera keeps it, in the middle of the picture; the frames are kept for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/Image.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

// Pixels of the jacket's purple (red and blue well above green) in the middle of the frame,
// every second pixel of every second row.
int jacketPixels(const Image& img) {
    int n = 0;
    for (int y = img.height * 3 / 10; y < img.height; y += 2)
        for (int x = img.width * 3 / 10; x < img.width * 7 / 10; x += 2) {
            const Color c = img.pixel(x, y);
            if (c.r > 0.15f && c.b > 0.15f && c.r > 1.5f * c.g && c.b > 1.5f * c.g) ++n;
        }
    return n;
}

TEST(Level1Look, TheFightAndTheKnockOutShowThePlayerInFrame) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot's first fight ends in a knock-out at about 21 s (seed 5).
    std::ofstream(dir.file("shots.jsonl")) << R"({"at": 19.5, "screenshot": "fight.png"}
{"at": 21.3, "screenshot": "knockout.png"}
{"at": 21.5, "quit": true})"
                                          << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--offscreen --shots-only --fps 30 --seed 5 --scene 2 --bot --seconds 120 --script " + dir.file("shots.jsonl") +
                            " --data-dir " + dir.path(),
                        &out),
              0)
        << tailOf(out);
    for (const char* shot : {"bot_start.png", "fight.png", "knockout.png"}) {
        SCOPED_TRACE(shot);
        expectNotBlank(dir.file(shot));
        const Image img = Image::readPng(dir.file(shot));
        ASSERT_FALSE(img.empty());
        EXPECT_GT(jacketPixels(img), 150) << "the player is not where the camera should keep it";
        if (const char* keep = std::getenv("ZN_SHOTS_DIR")) std::filesystem::copy_file(dir.file(shot), std::string(keep) + "/" + shot,
                                                                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace zn::test
