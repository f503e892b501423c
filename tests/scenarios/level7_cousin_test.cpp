// Level 7's set pieces as a player meets them, through scripts on the real scene
// (content/scenes/8_level7.json): the cousin whose every hit fails the level, the knifer
// whose alarm brings the knife down 6 s later, captors who warn each other, the cheering
// crowd swapped for fighting copies that count, and the laundromat's back door that parks
// the freed cousin.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using json = nlohmann::json;

// Plays level 7 headless (no bot) with a script after the intro's play is pressed; the dumped
// values in order.
std::vector<json> playLevel7(const TempDir& dir, std::vector<std::string> script) {
    script.insert(script.begin(), R"({"at": 3.2, "press": "PlayButton"})");
    return playLevelDumps(dir.path(), 8, 60, script);
}

float flatDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

TEST(Level7Cousin, AnyHitOnTheTiedCousinFailsTheLevel) {
    TempDir dir;
    auto d = playLevel7(dir, {R"({"at": 5, "call": "Cousin (tied).NPCScript.GetHit", "args": [1, false, false]})",
                              R"({"at": 5.5, "dump": ["LevelFailedPanel.activeInHierarchy", "Cousin (tied).HealthManager.health"]})",
                              R"({"at": 7, "dump": ["LevelFailedPanel.activeInHierarchy"]})", R"({"at": 7.1, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["Cousin (tied).HealthManager.health"], 49) << "a graze, nothing more";
    EXPECT_EQ(d[0]["LevelFailedPanel.activeInHierarchy"], false) << "the panel waits 1 s";
    EXPECT_EQ(d[1]["LevelFailedPanel.activeInHierarchy"], true);
    EXPECT_EQ(progressionSteps(dir.path()), (std::vector<std::string>{"Started", "Failed"}));
}

// Who raises the alarm decides whether the knife comes out: the knifer warns the cousin
// and the crowd along with his mates; a watcher warns only the other captors.
TEST(Level7Cousin, CaptorsWarnEachOtherAndTheKniferSetsTheKnifeGoing) {
    struct Case {
        const char* alerter;
        bool knife;
    } cases[] = {{"Knifer", true}, {"Watcher Smoker", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alerter);
        TempDir dir;
        const std::string alert = std::string(R"({"at": 4, "call": ")") + c.alerter + R"(.EnemyAI.AlertPartners"})";
        auto d = playLevel7(
            dir, {alert,
                  R"({"at": 5, "dump": ["Watcher Smoker.EnemyAI.playerDetected", "Watcher Leaner.EnemyAI.playerDetected", "Knifer.EnemyAI.playerDetected", "Crowd Cheerer 1.activeInHierarchy", "Crowd Cheerer 2.activeInHierarchy", "Crowd Fighter 1.activeInHierarchy", "Crowd Fighter 2.AIFighter.enabled"]})",
                  R"({"at": 9.5, "dump": ["LevelFailedPanel.activeInHierarchy", "Cousin (tied).HealthManager.health"]})",
                  R"({"at": 13, "dump": ["LevelFailedPanel.activeInHierarchy", "Cousin (tied).HealthManager.health", "Cousin (tied).NPCScript.isDead"]})",
                  R"({"at": 13.1, "quit": true})"});
        ASSERT_EQ(d.size(), 3u);
        // Every other captor hears the alarm (the one who raised it knew already).
        const bool byKnifer = c.alerter == std::string("Knifer");
        EXPECT_EQ(d[0]["Watcher Leaner.EnemyAI.playerDetected"], true);
        EXPECT_EQ(d[0]["Knifer.EnemyAI.playerDetected"], !byKnifer);
        EXPECT_EQ(d[0]["Watcher Smoker.EnemyAI.playerDetected"], byKnifer);
        // The knifer's alarm provokes the crowd: each cheerer is swapped for its armed copy.
        EXPECT_EQ(d[0]["Crowd Cheerer 1.activeInHierarchy"].is_null(), c.knife);
        EXPECT_EQ(d[0]["Crowd Cheerer 2.activeInHierarchy"].is_null(), c.knife);
        EXPECT_EQ(d[0]["Crowd Fighter 1.activeInHierarchy"] == true, c.knife);
        if (c.knife) {
            EXPECT_EQ(d[0]["Crowd Fighter 2.AIFighter.enabled"], true) << "the copy fights";
        }
        EXPECT_EQ(d[1]["LevelFailedPanel.activeInHierarchy"], false) << "the knife takes 6 s";
        EXPECT_EQ(d[1]["Cousin (tied).HealthManager.health"], 50);
        EXPECT_EQ(d[2]["LevelFailedPanel.activeInHierarchy"], c.knife);
        EXPECT_EQ(d[2]["Cousin (tied).NPCScript.isDead"], c.knife) << "the stab kills him";
    }
}

TEST(Level7Cousin, DroppingTheKniferFreesTheCousinWhoWalksToTheBackDoorAndIsSafeThere) {
    TempDir dir;
    auto d = playLevel7(
        dir, {R"({"at": 4, "call": "Knifer.EnemyAI.GetHit", "args": [1000, false, false]})",
              R"({"at": 5, "dump": ["Cousin (tied).activeInHierarchy", "Cousin.activeInHierarchy", "Cousin.NPCScript.levelFailIfKilled", "Crowd Fighter 1.activeInHierarchy", "Crowd Fighter 2.activeInHierarchy"]})",
              R"({"at": 12, "dump": ["LevelFailedPanel.activeInHierarchy", "Cousin.position"]})",
              R"({"at": 30, "dump": ["Cousin.position", "Hideout.position", "Cousin.eulerAngles", "Cousin.NPCScript.levelFailIfKilled"]})",
              R"({"at": 30.5, "call": "Cousin.NPCScript.GetHit", "args": [1, false, false]})",
              R"({"at": 33, "dump": ["LevelFailedPanel.activeInHierarchy", "Cousin.HealthManager.health"]})", R"({"at": 33.1, "quit": true})"});
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["Cousin (tied).activeInHierarchy"], false) << "the chair's figure is swapped out";
    EXPECT_EQ(d[0]["Cousin.activeInHierarchy"], true);
    EXPECT_EQ(d[0]["Cousin.NPCScript.levelFailIfKilled"], true) << "protected on his way out";
    EXPECT_EQ(d[0]["Crowd Fighter 1.activeInHierarchy"], true) << "his first hit provoked the crowd";
    EXPECT_EQ(d[0]["Crowd Fighter 2.activeInHierarchy"], true);
    EXPECT_EQ(d[1]["LevelFailedPanel.activeInHierarchy"], false) << "no knife: the knifer fell at once";
    // At the laundromat's back door the zone parks him facing the yard and lifts the protection.
    EXPECT_LT(flatDistance(d[2]["Cousin.position"], d[2]["Hideout.position"]), 1.5f);
    EXPECT_NEAR(d[2]["Cousin.eulerAngles"][1].get<float>(), 90.0f, 1.0f);
    EXPECT_EQ(d[2]["Cousin.NPCScript.levelFailIfKilled"], false);
    EXPECT_EQ(d[3]["LevelFailedPanel.activeInHierarchy"], false) << "a hit at the door no longer fails the level";
    EXPECT_EQ(d[3]["Cousin.HealthManager.health"], 49);
}

TEST(Level7Cousin, AHitCheererBringsOutBothFightingCopiesWhichCountAsTheyFall) {
    TempDir dir;
    auto d = playLevel7(
        dir, {R"({"at": 4, "call": "Crowd Cheerer 2.NPCScript.GetHit", "args": [1, false, false]})",
              R"({"at": 4.6, "dump": ["Crowd Cheerer 1.activeInHierarchy", "Crowd Cheerer 2.activeInHierarchy", "Crowd Fighter 1.position", "Crowd Fighter 2.position", "GameManager.GameManager.enemiesDefeated", "ObjectiveArrow.LookAt2D.currentTarget"]})",
              R"({"at": 6, "call": "Crowd Fighter 1.CharacterHealth.Deal", "args": [1000]})",
              R"({"at": 6.5, "dump": ["GameManager.GameManager.enemiesDefeated", "people_text_UI.Text.text", "ObjectiveArrow.LookAt2D.currentTarget", "LevelFailedPanel.activeInHierarchy"]})",
              R"({"at": 6.6, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(d[0]["Crowd Cheerer 1.activeInHierarchy"].is_null()) << "its partner is provoked too";
    EXPECT_TRUE(d[0]["Crowd Cheerer 2.activeInHierarchy"].is_null());
    // Each copy stands where its cheerer stood.
    EXPECT_LT(flatDistance(d[0]["Crowd Fighter 1.position"], json::array({18.2, 0, 17.2})), 0.5f);
    EXPECT_LT(flatDistance(d[0]["Crowd Fighter 2.position"], json::array({25.8, 0, 17.4})), 0.5f);
    EXPECT_EQ(d[0]["GameManager.GameManager.enemiesDefeated"], 0);
    EXPECT_EQ(d[0]["ObjectiveArrow.LookAt2D.currentTarget"], "Cousin (tied)");
    EXPECT_EQ(d[1]["GameManager.GameManager.enemiesDefeated"], 1) << "a fallen copy counts";
    EXPECT_EQ(d[1]["people_text_UI.Text.text"], "1 / 5");
    EXPECT_EQ(d[1]["ObjectiveArrow.LookAt2D.currentTarget"], "Gang Car 1") << "the arrow moves on to the cars";
    EXPECT_EQ(d[1]["LevelFailedPanel.activeInHierarchy"], false);
}

}  // namespace
}  // namespace zn::test
