// Offscreen frames of every menu screen and popup: each one has something on it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/render/Image.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Not one flat colour, and not black.
void expectNotBlank(const std::string& path) {
    Image img = Image::readPng(path);
    ASSERT_FALSE(img.empty()) << path;
    double sum = 0, sumSq = 0;
    int n = 0;
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            const Color c = img.pixel(x, y);
            const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            sum += l;
            sumSq += l * l;
            ++n;
        }
    const double mean = sum / n, var = sumSq / n - mean * mean;
    EXPECT_GT(mean, 0.02) << path << " is black";
    EXPECT_GT(var, 1e-4) << path << " is one flat colour";
}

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
    const std::string cmd = std::string(ZN_ZANTER_EXE) + " --offscreen --fps 15 --ads nofill --scene 1 --seconds 40 --script " +
                            dir.file("tour.jsonl") + " --data-dir " + dir.path() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    for (const char* shot : {"cover.png", "daily.png", "main.png", "settings.png", "exit.png", "loading.png", "characters.png",
                             "purchase.png", "weapons.png", "levels.png", "video_offer.png"})
        expectNotBlank(dir.file(shot));
}

}  // namespace
}  // namespace zn::test
