// The exit confirmation in a running scene: back key, exit interstitial, yes and no.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/AdsManager.h"
#include "game/services/BackButton.h"
#include "tests/game/services/AdsTestSupport.h"

namespace zn::test {
namespace {

class BackButtonTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        loadFacadeScene(R"({"name": "ExitPanel", "active": false},
                           {"name": "Back", "components": [{"type": "BackButton", "PanelBg": "ExitPanel"}]})");
        run(1.0);  // the SDK is up and an interstitial is loaded
        back = scene().find("Back")->getComponent<BackButton>();
        // The panel is inactive until the back key opens it, so the lookup must include inactive
        // objects.
        panel = scene().find("ExitPanel", true);
        // Capture starts after the set-up, so the counts cover just what the test itself causes.
        logging::setCapture(&logged);
    }
    void TearDown() override {
        // Capture ends before the engine goes down, as the string belongs to this fixture and must
        // not be written to after it is destroyed.
        logging::setCapture(nullptr);
        AdsTest::TearDown();
    }
    size_t quitEvents() {
        size_t n = 0;
        // The comparison is evaluated before the addition, so an event adds 1 when all three
        // fields match and 0 otherwise.
        for (auto& e : analyticsEvents())
            n += e["event"] == "MainMenuEvents" && e["param"] == "ButtonClick" && e["value"] == "Quit";
        return n;
    }
    size_t count(const std::string& text) {
        size_t n = 0;
        for (size_t at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1)) ++n;
        return n;
    }
    BackButton* back = nullptr;
    Object* panel = nullptr;
    std::string logged;
};

TEST_F(BackButtonTest, BackKeyTwiceOpensOnePanelAndOneExitAd) {
    // KeyPresser sends one key per frame: the first Escape opens the panel, and the second arrives
    // a frame later, when PanelShowed is already set, and must change nothing.
    keys->downs = {"Escape", "Escape"};
    frames(1, 0.1f);
    EXPECT_TRUE(back->PanelShowed);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(adCalls("isInterstitialAvailable").empty()) << "the exit ad waits for the next frame";
    frames(3, 0.1f);
    EXPECT_EQ(quitEvents(), 1u);
    EXPECT_EQ(count("Exit Ads"), 1u);
    auto shown = adCalls("showInterstitial");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["placement"], 12);
    EXPECT_EQ(shown[0]["result"], "shown");
}

TEST_F(BackButtonTest, OpeningUnpausesTheGame) {
    // With the time scale at 0 a wait on game time would never end, so opening has to restore it
    // for the exit ad to follow.
    time().timeScale = 0;
    back->EscapePressed();
    EXPECT_EQ(time().timeScale, 1.0f);
    frames(2, 0.1f);
    EXPECT_EQ(count("Exit Ads"), 1u) << "the zero wait ends on the next frame";
}

TEST_F(BackButtonTest, NoClosesThePanelAndRestoresTimeAfterOneRealSecond) {
    back->EscapePressed();
    frames(2, 0.1f);
    time().timeScale = 0;  // something paused the game meanwhile
    back->Btn_No();
    EXPECT_FALSE(back->PanelShowed) << "the back key is accepted again at once";
    EXPECT_FALSE(panel->activeSelf());
    // 0.9 s and then 0.2 s fall on either side of the one-second wait: the scale is still 0 at 0.9
    // s and back to 1 by 1.1 s.
    run(0.9);
    EXPECT_EQ(time().timeScale, 0.0f) << "real time runs on under the pause";
    run(0.2);
    EXPECT_EQ(time().timeScale, 1.0f);

    keys->downs = {"Escape"};
    frames(1, 0.1f);
    EXPECT_TRUE(back->PanelShowed);
    // The total includes the opening at the start of the test, so this second one brings it to 2.
    EXPECT_EQ(quitEvents(), 2u);
}

TEST_F(BackButtonTest, YesQuitsTheApplication) {
    back->EscapePressed();
    // Opening the panel alone must not quit; the request comes from Btn_Yes.
    EXPECT_FALSE(engine->quitRequested());
    back->Btn_Yes();
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 0);
}

}  // namespace
}  // namespace zn::test
