// Offscreen frames of every menu screen and popup: each one has something on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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
{"at": 14.5, "press": "charBuy2"}
{"at": 14.9, "screenshot": "purchase.png"}
{"at": 15.0, "press": "CancelCharacterButton"}
{"at": 15.2, "press": "CSleft"}
{"at": 15.6, "press": "GoButton"}
{"at": 21.2, "screenshot": "weapons.png"}
{"at": 21.3, "press": "Weaponbutton"}
{"at": 26.9, "screenshot": "levels.png"}
{"at": 27.0, "press": "card9"}
{"at": 27.5, "screenshot": "video_offer.png"}
{"at": 27.6, "quit": true})";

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
}

}  // namespace
}  // namespace zn::test
