// Offscreen frames of every menu screen and popup: each one has something on it, and each
// of the six Zanters stands on the character screen's turntable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/Image.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

// Every screen in one run: the loading cover, the daily reward, the main menu, its
// settings and exit dialog, the character, weapon and level screens, the video offer.
constexpr const char* kTour = R"({"at": 0.9, "screenshot": "cover.png"}
{"at": 5.0, "screenshot": "daily.png"}
{"at": 5.2, "press": "DailyCloseButton"}
{"at": 6.0, "screenshot": "main.png"}
{"at": 6.1, "press": "SettingsButton"}
{"at": 6.6, "screenshot": "settings.png"}
{"at": 6.7, "press": "SettingsCloseButton"}
{"at": 7.0, "press": "QuitButton"}
{"at": 7.4, "screenshot": "exit.png"}
{"at": 7.5, "press": "ExitNoButton"}
{"at": 8.0, "press": "PlayButton"}
{"at": 10.0, "screenshot": "loading.png"}
{"at": 13.7, "screenshot": "characters.png"}
{"at": 14.0, "press": "CSright"}
{"at": 14.5, "screenshot": "zanter2.png"}
{"at": 14.6, "press": "charBuy2"}
{"at": 15.0, "screenshot": "purchase.png"}
{"at": 15.1, "press": "CancelCharacterButton"}
{"at": 15.3, "press": "CSright"}
{"at": 15.8, "screenshot": "zanter3.png"}
{"at": 15.9, "press": "CSright"}
{"at": 16.4, "screenshot": "zanter4.png"}
{"at": 16.5, "press": "CSright"}
{"at": 17.0, "screenshot": "zanter5.png"}
{"at": 17.1, "press": "CSright"}
{"at": 17.6, "screenshot": "zanter6.png"}
{"at": 17.7, "press": "CSleft"}
{"at": 18.0, "press": "CSleft"}
{"at": 18.3, "press": "CSleft"}
{"at": 18.6, "press": "CSleft"}
{"at": 18.9, "press": "CSleft"}
{"at": 19.3, "press": "GoButton"}
{"at": 24.9, "screenshot": "weapons.png"}
{"at": 25.0, "press": "Weaponbutton"}
{"at": 30.6, "screenshot": "levels.png"}
{"at": 30.7, "press": "card9"}
{"at": 31.2, "screenshot": "video_offer.png"}
{"at": 31.3, "quit": true})";

// Pixels of the character on the turntable: in the middle of the stage, those that stand
// out from the backdrop beside it on the same row (every second pixel of every second row).
int characterPixels(const Image& img) {
    int n = 0;
    for (int y = img.height * 22 / 100; y < img.height * 72 / 100; y += 2) {
        const Color backdrop = img.pixel(img.width * 40 / 100, y);
        for (int x = img.width * 45 / 100; x < img.width * 55 / 100; x += 2) {
            const Color c = img.pixel(x, y);
            if (std::abs(c.r - backdrop.r) + std::abs(c.g - backdrop.g) + std::abs(c.b - backdrop.b) > 0.3f) ++n;
        }
    }
    return n;
}

TEST(MenuScreens, EveryScreenDrawsSomething) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("LevelsUnlocked", 9);
        store.SetInt("EarnedCoins", 2500);
    }
    std::ofstream(dir.file("tour.jsonl")) << kTour << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--offscreen --shots-only --fps 15 --ads nofill --scene 1 --seconds 40 --script " + dir.file("tour.jsonl") +
                            " --data-dir " + dir.path(),
                        &out),
              0)
        << out;
    for (const char* shot : {"cover.png", "daily.png", "main.png", "settings.png", "exit.png", "loading.png", "characters.png",
                             "purchase.png", "weapons.png", "levels.png", "video_offer.png"})
        expectNotBlank(dir.file(shot));
    // Each of the six Zanters (the first on the screen as it opens) stands on the stage.
    for (const char* shot : {"characters.png", "zanter2.png", "zanter3.png", "zanter4.png", "zanter5.png", "zanter6.png"}) {
        SCOPED_TRACE(shot);
        const Image img = Image::readPng(dir.file(shot));
        ASSERT_FALSE(img.empty());
        EXPECT_GT(characterPixels(img), 1500) << "no character on the turntable";
        if (const char* keep = std::getenv("ZN_SHOTS_DIR")) std::filesystem::copy_file(dir.file(shot), std::string(keep) + "/" + shot,
                                                                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace zn::test
