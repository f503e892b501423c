// The headless demo of a new player's road on a fresh install: the splash and its consent
// question, the menu's screens to level 1, the bot's win, and the menu again showing the
// reward. Each step is checked from what the run left: the store, the analytics log and
// the order of the scenes.
#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(FrontEndDemo, ANewPlayerGoesFromTheSplashThroughTheMenuToLevelOneAndBackRewarded) {
    TempDir dir;
    std::string out;
    const int code = runZanter("--headless --bot --seconds 400 --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << tailOf(out);
    EXPECT_NE(out.find("bot: the menu shows 1000 coins and level 2 unlocked"), std::string::npos) << out;

    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("showConsent", -1), 1);
    EXPECT_EQ(store.GetInt("setConsent", -1), 1);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1000);
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 2);

    const std::string log = readTextFile(dir.file("log.txt"));
    std::vector<std::string> scenes;
    for (size_t at = log.find("] scene "); at != std::string::npos; at = log.find("] scene ", at + 1)) {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at, end - at);
        if (line.find("\" loaded") != std::string::npos) scenes.push_back(line.substr(8, line.find(' ', 8) - 8));
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"0", "1", "2", "1"}));
    EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level1", "Complete:Level1", "BackToMainMenu:Level1"}));
}

}  // namespace
}  // namespace zn::test
