// The level controller in the fixture level: counters and labels, the completion rule,
// the end sequences in game time, lightning in real time and the sun's shadow quality.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/Prefs.h"
#include "game/level/GameManager.h"
#include "game/level/UIController.h"
#include "tests/game/level/LevelTestSupport.h"

namespace zn::test {
namespace {

using Cond = LevelCompleteCondition;

// The tests set level fields between loadLevel and the first run, so the values are in place when
// the first frames start the level. endStepRan marks the moment the controller hands over to the
// HUD; the complete panel follows 2 s of real time later, so the two are checked at different
// times.
class LevelControllerTest : public LevelTest {
protected:
    // The HUD's end step has run: InGameUI goes at that moment.
    bool endStepRan() { return !active("InGameUI"); }
};

TEST_F(LevelControllerTest, CounterLabelsStartAndFollowTheReports) {
    struct Case {
        int buildIndex;
        // At indices 9 and 10 the opening label carries no target, yet after the first pickup
        // these levels show the same "150/500$" as the others.
        const char* openingCash;
    } cases[] = {{2, "0 / 500"}, {9, "0 $ "}, {10, "0 $ "}, {11, "0 / 500"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        loadLevel(c.buildIndex);
        // Without a condition the car count can reach 1 / 1 below and the level still goes on.
        gm().levelCompleteCondition = Cond::None;
        run(0.1);
        EXPECT_EQ(text("people_text_UI"), "0 / 2");
        EXPECT_EQ(text("cars_text_UI"), "0 / 1");
        EXPECT_EQ(text("cash_text_UI"), c.openingCash);
        gm().AddCash(150);
        EXPECT_EQ(text("cash_text_UI"), "150/500$") << "the first pickup switches to amount over required";
        gm().AddCash(12.5f);
        // The amount is printed with no padding: 150 has no decimals and 162.5 keeps its one.
        EXPECT_EQ(text("cash_text_UI"), "162.5/500$");
        gm().EnemyKilled();
        gm().CarDestroyed();
        EXPECT_EQ(text("people_text_UI"), "1 / 2");
        EXPECT_EQ(text("cars_text_UI"), "1 / 1");
    }
}

TEST_F(LevelControllerTest, CompletionRuleTable) {
    // Reports as (enemies, cars, cash); whether the level completes.
    struct Case {
        // A count satisfies its part by being equal to the requirement, which in the fixture is 2
        // enemies, 1 car and 500 cash. Counts a condition does not name are ignored, so one enemy,
        // one car and 500 cash do not complete EnemiesKilled.
        Cond cond;
        int enemies, cars;
        float cash;
        bool completes;
    } cases[] = {
        {Cond::EnemiesKilled, 2, 0, 0, true},  {Cond::EnemiesKilled, 1, 1, 500, false},
        {Cond::CarsDestroyed, 0, 1, 0, true},  {Cond::CashCollected, 0, 0, 500, true},
        {Cond::CashCollected, 0, 0, 600, false},  // three pickups of 200 overshoot: never
        {Cond::EnemiesAndCash, 2, 0, 300, false}, {Cond::EnemiesAndCash, 2, 0, 500, true},
        {Cond::EnemiesAndCars, 2, 1, 0, true}, {Cond::EnemiesAndCars, 2, 0, 0, false},
        {Cond::All, 2, 1, 400, false},         {Cond::All, 2, 1, 500, true},
        {Cond::None, 2, 1, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "condition " << int(c.cond) << " " << c.enemies << "/" << c.cars << "/" << c.cash);
        loadLevel();
        gm().levelCompleteCondition = c.cond;
        run(0.1);
        for (int i = 0; i < c.enemies; ++i) gm().EnemyKilled();
        for (int i = 0; i < c.cars; ++i) gm().CarDestroyed();
        // Cash arrives in pickups of at most 200, because the running total matters and not just
        // the sum. 500 goes 200, 400, 500 and lands on the target; 600 goes 200, 400, 600 and
        // steps over it.
        for (float left = c.cash; left > 0; left -= 200) gm().AddCash(std::min(left, 200.0f));
        // No frame has run since the reports, so this shows that they test the rule at once,
        // unlike IncreEnemies, which waits.
        EXPECT_EQ(gm().ended, c.completes);
        // Completion takes 2 s to the HUD's end step and 2 s more to the panel, so 4.5 s is enough
        // for the panel to show and for a wrong completion to be noticed.
        run(4.5);
        EXPECT_EQ(active("LevelCompletePanel"), c.completes);
    }
}

TEST_F(LevelControllerTest, OvershootingCashShowsTheLabelAndNeverCompletes) {
    loadLevel();
    gm().levelCompleteCondition = Cond::CashCollected;
    run(0.1);
    for (int i = 0; i < 3; ++i) gm().AddCash(200);
    EXPECT_EQ(text("cash_text_UI"), "600/500$");
    // Well past the 2 s a completion needs to reach the HUD, so a late one would be caught too.
    run(5);
    EXPECT_FALSE(gm().ended);
    EXPECT_FALSE(endStepRan());
}

TEST_F(LevelControllerTest, LastEnemyThroughIncreEnemiesCompletesTwoPlusTwoSecondsLater) {
    loadLevel();
    run(0.1);
    gm().EnemyKilled();
    // The second enemy is reported by the other route: it raises the count at once but puts off
    // the rule by 2 s, where EnemyKilled tests it immediately.
    gm().IncreEnemies();
    EXPECT_EQ(text("people_text_UI"), "2 / 2") << "the label moves at once";
    EXPECT_FALSE(gm().ended) << "the test waits 2 s";
    run(1.9);
    EXPECT_FALSE(gm().ended);
    run(0.2);
    EXPECT_TRUE(gm().ended) << "the rule ran at 2 s and started the 2 s sequence";
    // Time since the count is now 2.1 s and goes to 3.8 s here, just short of the end step at 4 s;
    // the last run takes it to 4.1 s.
    run(1.7);
    EXPECT_FALSE(endStepRan());
    run(0.3);
    EXPECT_TRUE(endStepRan()) << "the HUD's end step 4 s after the count";
}

TEST_F(LevelControllerTest, TwoSatisfyingReportsShowOnePanelAndSendOneComplete) {
    loadLevel();
    gm().levelCompleteCondition = Cond::EnemiesAndCars;
    // With no cars required and none destroyed, the car half of the rule already holds, so the
    // second kill alone completes it.
    gm().levelCars = 0;
    run(0.1);
    gm().EnemyKilled();
    gm().EnemyKilled();  // satisfies the rule
    gm().CarDestroyed();  // no longer equal
    // One car is destroyed by now, so raising the requirement to 1 makes the counts equal a second
    // time.
    gm().levelCars = 1;
    gm().CheckObjectives();  // satisfies it again
    // A third way in, past the rule altogether and with a shorter wait than the sequence already
    // running.
    gm().CallLevelComplete(0.5f);
    // Long enough for every sequence started above to finish its own wait and the HUD's 2 s, so a
    // duplicate would have been sent by the time of the count.
    run(6);
    auto p = progression();
    EXPECT_EQ(std::count(p.begin(), p.end(), "Complete"), 1);
    EXPECT_TRUE(active("LevelCompletePanel"));
}

TEST_F(LevelControllerTest, EveryFailedSequenceReachesTheHudEvenAfterCompletion) {
    loadLevel();
    run(0.1);
    gm().CallLevelFailed(1);
    gm().startSequence("LevelFailed", {1.5f});  // started by name, as some callers do
    gm().OnCharacterDead();
    // Outlasts the 1 s and 1.5 s waits, so all three failures have reached the HUD. None is merged
    // with another: three starts send three events.
    run(2);
    auto p = progression();
    EXPECT_EQ(std::count(p.begin(), p.end(), "Failed"), 3);
    EXPECT_TRUE(active("LevelFailedPanel"));

    // A failure after a completion still shows the failed panel.
    loadLevel();
    run(0.1);
    gm().CallLevelComplete(0);
    // The complete sequence has no wait of its own here, which leaves the HUD's 2 s.
    run(3);
    ASSERT_TRUE(active("LevelCompletePanel"));
    gm().CallLevelFailed(0.1f);
    run(0.3);
    EXPECT_TRUE(active("LevelFailedPanel"));
}

TEST_F(LevelControllerTest, PauseFreezesGameTimeEndSequencesButNotTheHudsRealTimeOnes) {
    loadLevel();
    run(0.1);
    // The pause comes before the sequences start, so none of their 1 s waits has elapsed when the
    // game resumes.
    hud().PauseGame();
    gm().CallLevelFailed(1);
    gm().CallLevelComplete(1);
    run(3);
    EXPECT_FALSE(active("LevelFailedPanel")) << "game-time waits stand still under a pause";
    EXPECT_FALSE(endStepRan());
    EXPECT_TRUE(gm().ended) << "the complete sequence committed before its wait";

    hud().LevelComplete();  // the HUD's part waits in real time
    run(2.1);
    EXPECT_TRUE(active("LevelCompletePanel"));

    hud().ResumeGame();
    // Both 1 s waits begin to count only now, and 1.1 s carries them past their end.
    run(1.1);
    EXPECT_TRUE(active("LevelFailedPanel"));
}

TEST_F(LevelControllerTest, LevelCompleteLocksThePlayerAndEndsTheZoom) {
    loadLevel();
    run(0.1);
    auto* player = obj("ZanterMale")->getComponent<LevelTestPlayer>();
    player->ZoomInput = true;
    gm().CallLevelComplete(1);
    EXPECT_FALSE(player->ZoomInput) << "the zoom ends before the wait";
    EXPECT_FALSE(player->lockmovement);
    // Shown on purpose, so that finding it hidden after the wait proves the sequence hid it.
    obj("vehicleControls")->SetActive(true);  // as if driving
    // Passes the 1 s wait. The zoom ended before it; the lock, the victory camera and the hidden
    // map and controls come after it.
    run(1.1);
    EXPECT_TRUE(player->lockmovement);
    EXPECT_TRUE(player->canGetXY);
    EXPECT_FALSE(active("vehicleControls"));
    EXPECT_TRUE(active("Celebration")) << "the player's second child is shown";
    EXPECT_TRUE(active("VictoryCam")) << "the camera under its first child";
    EXPECT_FALSE(active("PlayerCamera"));
    EXPECT_FALSE(active("MinimapCamera"));
    EXPECT_FALSE(active("POI"));
}

TEST_F(LevelControllerTest, ThunderFlashesInRealTimeUnderAPause) {
    loadLevel();
    gm().rain = true;
    // The flag is set before these first frames so that the level starts with rain; the pause
    // comes after them.
    run(0.05);
    hud().PauseGame();
    const double gameTime = engine->time().time;
    const Color white = Color::rgb(1, 1, 1), grey = Color::rgb(0.5f, 0.5f, 0.5f);
    std::vector<std::pair<double, Color>> changes;
    Color last = renderSettings().ambientLight;
    // Steps of 0.01 s place each colour change to within about a frame, which is why the checks
    // below allow 0.015 s, one and a half frames.
    for (int i = 0; i < 25 * 100; ++i) {  // 25 s in hundredths
        frames(1, 0.01f);
        const Color now = renderSettings().ambientLight;
        // Records just the frames where the light differs from the frame before, so the list holds
        // the edges of the flashes and the time of each.
        if (!(now == last)) changes.push_back({engine->time().unscaledTime, now});
        last = now;
    }
    EXPECT_EQ(engine->time().time, gameTime) << "paused throughout";
    ASSERT_GE(changes.size(), 8u) << "at least two cycles of four steps in 25 s";
    // Four changes make a cycle: white, grey, white, grey. Testing i + 3 against the size leaves
    // out a cycle cut off by the end of the 25 s.
    for (size_t i = 0; i + 3 < changes.size(); i += 4) {
        EXPECT_EQ(changes[i].second, white);
        EXPECT_EQ(changes[i + 1].second, grey);
        EXPECT_EQ(changes[i + 2].second, white);
        EXPECT_EQ(changes[i + 3].second, grey);
        EXPECT_NEAR(changes[i + 1].first - changes[i].first, 0.1, 0.015);
        EXPECT_NEAR(changes[i + 3].first - changes[i + 2].first, 0.1, 0.015);
        // The last full cycle may have no flash after it, and then there is no gap to measure.
        if (i + 4 < changes.size()) {
            const double gap = changes[i + 4].first - changes[i + 3].first;
            EXPECT_GE(gap, 5 - 0.015) << "whole seconds from 5 to 9 between flashes";
            EXPECT_LE(gap, 9 + 0.015);
            EXPECT_NEAR(gap, std::round(gap), 0.015);
        }
    }
}

TEST_F(LevelControllerTest, GraphicsQualitySetsTheSunsShadows) {
    struct Case {
        int stored;  // -1: never written
        // 0 turns the shadows off and 1 makes them soft, which is also the result when nothing is
        // stored. 7 ends at Hard, the mode the fixture's sun keeps when the setting is not applied
        // to it.
        ShadowMode expected;
    } cases[] = {{-1, ShadowMode::Soft}, {1, ShadowMode::Soft}, {0, ShadowMode::None}, {7, ShadowMode::Hard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The store outlasts a scene load, so the unwritten case has to remove the key.
        if (c.stored < 0) prefs().DeleteKey("Graphics");
        else prefs().SetInt("Graphics", c.stored);
        loadLevel();
        run(0.1);
        EXPECT_EQ(obj("Sun")->getComponent<Light>()->shadows, c.expected);
        EXPECT_EQ(gm().graphicsQuality, c.stored < 0 ? 1 : c.stored);
    }
    // A level without a sun ignores the setting.
    prefs().SetInt("Graphics", 0);
    loadLevel();
    // Cleared before the first frame, so the level starts without a light to set. The stored 0
    // would otherwise give None, and Hard below shows that the scene's sun was left alone.
    gm().directional_Light = nullptr;
    run(0.1);
    EXPECT_EQ(obj("Sun")->getComponent<Light>()->shadows, ShadowMode::Hard);
}

}  // namespace
}  // namespace zn::test
