// The HUD's level end: the reward and unlock rule, the coin count, pause and resume, and
// the ways out of a level, with their analytics events and ad requests in order.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/level/GameManager.h"
#include "game/level/SceneMap.h"
#include "game/level/UIController.h"
#include "tests/game/level/LevelTestSupport.h"

namespace zn::test {
namespace {

// Calling CallLevelComplete(0) removes the controller's game-time wait, so the times in these
// tests are the HUD's own, starting with the 2 s before its panel.
class LevelEndFlowTest : public LevelTest {};

// In the table, a paying case has a build index at or above the stored count and below 11, the
// last level. It adds 1000 and leaves the count equal to the index: 4 stored at index 5 becomes 5,
// 4 at index 4 pays and stays, and 4 at index 3 changes nothing.
TEST_F(LevelEndFlowTest, RewardAndUnlockRule) {
    struct Case {
        int unlocked;  // -1: never written
        int buildIndex;
        int expectUnlocked;  // -1: still never written
        int expectCoins;
    } cases[] = {
        {-1, 2, 2, 1100},   // fresh install, level 1
        {4, 4, 4, 1100},    // level 3 with 4 unlocked: pays, stays
        {4, 5, 5, 1100},    // level 4: pays and unlocks
        {4, 3, 4, 100},     // level 2: nothing
        {-1, 11, -1, 100},  // level 10: nothing
        {10, 11, 10, 100},
        {10, 10, 10, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << ", index " << c.buildIndex);
        // Clears what the case before stored, so that -1 really means a key that was never
        // written.
        prefs().DeleteAll();
        if (c.unlocked >= 0) prefs().SetInt("LevelsUnlocked", c.unlocked);
        prefs().SetInt("EarnedCoins", 100);
        loadLevel(c.buildIndex);
        run(0.1);
        prefs().SetInt("EarnedCoins", 5000);  // the reward builds on the balance read at start
        gm().CallLevelComplete(0);
        run(1.9);
        EXPECT_FALSE(active("LevelCompletePanel")) << "2 s of real time first";
        run(0.2);
        EXPECT_TRUE(active("LevelCompletePanel"));
        auto e = prefs().entry("LevelsUnlocked");
        // Reads the entry itself, since GetInt would give a default and hide the difference
        // between a missing key and a stored number.
        EXPECT_EQ(e ? e->intValue : -1, c.expectUnlocked);
        // An expected 100 marks a case that pays nothing: the store keeps the 5000 written after
        // the start while the HUD still holds the 100 it read. A paying case writes 100 + 1000
        // over the 5000.
        EXPECT_EQ(prefs().GetInt("EarnedCoins", 0), c.expectCoins == 100 ? 5000 : c.expectCoins);
        EXPECT_EQ(hud().EarnedCoins, c.expectCoins == 100 ? 100 : c.expectCoins);
        // The label moves one step a frame, and 101 steps at 0.05 s take 5.05 s, so 6 s lets the
        // count finish.
        run(6);
        EXPECT_EQ(text("coinsText"), c.expectCoins == 1100 ? "COINS: 1000" : "COINS: 0")
            << "the scene's text stays when nothing is paid";
    }
}

TEST_F(LevelEndFlowTest, TheRewardSaturatesAtTheTopOfTheBalance) {
    // With a reward of 1000, the first balance would go 1000 over the top, the second 1 over, and
    // the third lands on it exactly without a clamp.
    for (const int balance : {INT_MAX, INT_MAX - 999, INT_MAX - 1000}) {
        prefs().DeleteAll();
        prefs().SetInt("EarnedCoins", balance);
        // Index 2 with a cleared store is a paying case, so the reward is really added.
        loadLevel(2);
        run(0.1);
        gm().CallLevelComplete(0);
        run(2.2);
        EXPECT_EQ(prefs().GetInt("EarnedCoins", 0), INT_MAX) << "from " << balance << ": never wraps negative";
        EXPECT_EQ(hud().EarnedCoins, INT_MAX);
    }
}

TEST_F(LevelEndFlowTest, CoinLabelCountsFrom500To1000OneStepPerFrame) {
    loadLevel();
    run(0.1);
    gm().CallLevelComplete(0);
    // Stops at about the end of the 2 s wait, so the sampling below begins while the label still
    // has the scene's text.
    run(2.0, 0.01f);
    std::vector<std::string> seen;
    int coinsAtFirstStep = -1;
    // 130 frames leave room for the 101 steps plus the few frames before the first.
    for (int i = 0; i < 130; ++i) {
        frames(1, 0.01f);
        const std::string t = text("coinsText");
        if (seen.empty() || seen.back() != t) {
            // The balance is read again at the first label after "COINS: 0", which replaces the
            // value taken at the first sample. What remains is the stored balance at the moment
            // the count begins.
            if (seen.empty() || seen.back() == "COINS: 0") coinsAtFirstStep = prefs().GetInt("EarnedCoins", 0);
            seen.push_back(t);
        }
    }
    // Stops the test here if the list is short, because the lines below index into it.
    ASSERT_GE(seen.size(), 102u);
    EXPECT_EQ(seen[0], "COINS: 0");
    EXPECT_EQ(seen[1], "COINS: 500");
    EXPECT_EQ(seen[2], "COINS: 505");
    EXPECT_EQ(seen.back(), "COINS: 1000");
    // From 500 to 1000 by fives is 500 / 5 + 1 = 101 labels; the scene's own text before them
    // makes 102.
    EXPECT_EQ(seen.size(), 102u) << "101 steps of 5, one per frame";
    EXPECT_EQ(coinsAtFirstStep, 1000) << "the balance is written before the count starts";
}

TEST_F(LevelEndFlowTest, PauseFreezesGameTimeAndRequestsItsAds) {
    loadLevelWithAds();
    run(0.2);
    // Taken after the level has opened, so the requests of the opening are left out of the
    // comparison.
    const std::size_t before = adShows().size();
    hud().PauseGame();
    EXPECT_EQ(engine->time().timeScale, 0);
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FALSE(obj("controls")->activeSelf());
    EXPECT_FALSE(active("MinimapCamera"));
    EXPECT_FALSE(obj("CarCamera")->getComponent("AudioListener")->enabled());
    const double t0 = engine->time().time;
    run(1);
    EXPECT_EQ(engine->time().time, t0);
    hud().ResumeGame();
    EXPECT_EQ(engine->time().timeScale, 1);
    EXPECT_TRUE(obj("controls")->activeSelf()) << "shown whatever was shown before";
    EXPECT_TRUE(active("MinimapCamera"));
    EXPECT_TRUE(obj("CarCamera")->getComponent("AudioListener")->enabled());
    // Gives the pause panel time to close; it is not expected to be gone in the frame of the
    // resume.
    run(0.5);
    EXPECT_FALSE(active("PausePanel"));
    auto shows = adShows();
    std::vector<std::string> got(shows.begin() + long(before), shows.end());
    // The pause asks for a banner and an interstitial at placement 6; the resume hides that banner
    // and brings one back at placement 1.
    EXPECT_EQ(got, (std::vector<std::string>{"showBanner 6", "isInterstitialAvailable 6", "hideBanner 6", "showBanner 1"}));
    auto p = progression();
    EXPECT_EQ(p, (std::vector<std::string>{"Started", "Pause", "Resume"}));
    EXPECT_EQ(analyticsEvents().back()["value"], "Level1");
}

TEST_F(LevelEndFlowTest, CompleteAndFailedRequestTheirAdsEachTime) {
    loadLevelWithAds();
    run(0.2);
    std::size_t before = adShows().size();
    gm().CallLevelFailed(0);
    gm().CallLevelFailed(0.1f);
    run(0.3);
    auto shows = adShows();
    // The first failure shows the banner and asks for the interstitial. The second finds a banner
    // up, so it hides that one before it repeats both requests.
    EXPECT_EQ(std::vector<std::string>(shows.begin() + long(before), shows.end()),
              (std::vector<std::string>{"showBanner 5", "isInterstitialAvailable 5", "hideBanner 5", "showBanner 5",
                                        "isInterstitialAvailable 5"}));
    // Counted over the unfiltered calls this time, because the loop below uses it as an index into
    // that same list.
    before = adCalls().size();
    gm().CallLevelComplete(0);
    run(2.1);
    std::vector<std::string> after;
    auto all = adCalls();
    for (std::size_t i = before; i < all.size(); ++i)
        if (all[i]["call"] == "hideBanner" || all[i]["call"] == "isInterstitialAvailable")
            after.push_back(all[i]["call"].get<std::string>() + " " + std::to_string(all[i]["placement"].get<int>()));
    EXPECT_EQ(after, (std::vector<std::string>{"hideBanner 5", "isInterstitialAvailable 4"}));
    auto p = progression();
    EXPECT_EQ(p, (std::vector<std::string>{"Started", "Failed", "Failed", "Complete"}));
}

TEST_F(LevelEndFlowTest, WithoutAnAdFacadeEveryStepStillWorks) {
    loadLevel();
    run(0.1);
    hud().PauseGame();
    hud().ResumeGame();
    gm().CallLevelFailed(0);
    run(0.1);
    EXPECT_TRUE(active("LevelFailedPanel"));
    // No scene with an AdsManager was loaded, so the pause, the resume and the failure leave no
    // request in the log.
    EXPECT_TRUE(adShows().empty());
}

TEST_F(LevelEndFlowTest, NextLevelFadesWaitsAndLoadsTheNextIndexOrTheMenuAfterTheLast) {
    struct Case {
        // Index 11 is the last level, so its next step goes to the menu and not to an index 12.
        int from, to;
    } cases[] = {{2, 3}, {11, scenemap::kMainMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        loadLevel(c.from);
        run(0.1);
        gm().CallLevelComplete(0);
        run(2.5);
        hud().PauseGame();  // the way out runs in real time
        hud().LoadNextLevel();
        EXPECT_FALSE(hud().islaugh);
        // The loading screen comes about 1 s after the call and the new scene about 4 s after
        // that. The checks stand on either side of both: 0.9 and 1.1 s, then 4.9 and 5.2 s.
        run(0.9);
        EXPECT_FALSE(active("loading"));
        run(0.2);
        EXPECT_TRUE(active("loading"));
        EXPECT_EQ(progression().back(), "NextLevel");
        run(3.8);
        EXPECT_EQ(engine->scenes().activeIndex(), c.from);
        run(0.3);
        EXPECT_EQ(engine->scenes().activeIndex(), c.to);
    }
}

TEST_F(LevelEndFlowTest, RestartReloadsUnpausedAndMenuClearsTheDirectLoadingPath) {
    // An index other than the helper's default of 2 and the menu's 1, so reaching 4 again shows
    // that the restart kept the level.
    loadLevel(4);
    run(0.1);
    hud().PauseGame();
    hud().Restart();
    run(0.1);
    EXPECT_EQ(engine->scenes().activeIndex(), 4);
    EXPECT_EQ(engine->time().timeScale, 1) << "the new level starts unpaused";
    EXPECT_FALSE(active("PausePanel"));

    // Static, so it lasts across scene loads; it is set here so that the menu call has something
    // to clear.
    MenuCarried::IsDirectLS = true;
    hud().GoToMainMenu();
    run(0.1);
    EXPECT_EQ(engine->scenes().activeIndex(), 1);
    EXPECT_FALSE(MenuCarried::IsDirectLS);
    auto p = progression();
    // The second "Started" sits between "Restart" and "BackToMainMenu", which shows that the
    // reloaded level went through its own start. The first one, from the original load, is left
    // out.
    EXPECT_EQ(std::vector<std::string>(p.end() - 4, p.end()),
              (std::vector<std::string>{"Pause", "Restart", "Started", "BackToMainMenu"}));
}

}  // namespace
}  // namespace zn::test
