// Level 1's ways out reach the real menu: the menu button after a win shows the reward and
// the next level unlocked; "next level" in a build without level 2 falls back to the menu.
#include <gtest/gtest.h>

#include "tests/scenarios/MenuRun.h"

namespace zn::test {
namespace {

constexpr const char* kWinLevel1 = R"({"at": 4, "call": "GameManager.EnemyKilled"}
{"at": 4, "call": "GameManager.EnemyKilled"}
{"at": 4, "call": "GameManager.EnemyKilled"}
{"at": 4, "call": "GameManager.EnemyKilled"}
)";

TEST(MenuFromLevel, TheMenuButtonAfterAWinShowsTheCoinsAndLevelTwo) {
    MenuRun m;
    ASSERT_EQ(m.run(std::string(kWinLevel1) + R"({"at": 12, "press": "CompleteMenuButton"}
{"at": 12.2, "dump": ["scene.index"]}
{"at": 16.0, "dump": ["scene.index", "Mainmenu.active", "coinsMaintext.Text.text", "card2.Button.interactable", "Mainmenu.MainMenuController.leveselection_value"]}
{"at": 16.1, "quit": true})",
                    {}, 2, 30),
              0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["scene.index"], 1);
    EXPECT_EQ(d[1]["Mainmenu.active"], true);
    EXPECT_EQ(d[1]["coinsMaintext.Text.text"], "1000");
    EXPECT_EQ(d[1]["card2.Button.interactable"], true);
    EXPECT_EQ(d[1]["Mainmenu.MainMenuController.leveselection_value"], 2);
}

TEST(MenuFromLevel, NextLevelWithoutALevelTwoFallsBackToTheMenu) {
    MenuRun m;
    m.onlyScenes({"1_menu.json", "2_level1.json"});
    ASSERT_EQ(m.run(std::string(kWinLevel1) + R"({"at": 12, "press": "NextButton"}
{"at": 22.0, "dump": ["scene.index", "Mainmenu.active"]}
{"at": 22.1, "quit": true})",
                    {}, 2, 30),
              0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["scene.index"], 1);
    EXPECT_EQ(d[0]["Mainmenu.active"], true);
    EXPECT_NE(m.log().find("no scene file for build index 3; going back to the menu"), std::string::npos);
}

}  // namespace
}  // namespace zn::test
