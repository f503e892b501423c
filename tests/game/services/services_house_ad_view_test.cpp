// The house ads as a player meets them: laid out and hit-tested headless through the real
// pointer path, and drawn with GL into an offscreen target (PNG files when ZN_ADS_PNG_DIR
// names a folder).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/services/HouseAdView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"
#include "game/services/AdsManager.h"
#include "tests/game/services/AdsTestSupport.h"
#include "tests/support/GlTarget.h"

namespace zn::test {
namespace {

// A game screen under the ads: a button in the middle and one at the bottom edge.
const char* kGameUi = R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]}, {"type": "Image"},
                                    {"type": "Button"}]},
    {"name": "Fire", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "sizeDelta": [200, 120]}, {"type": "Image", "color": [0.2, 0.4, 1, 1]}, {"type": "Button"}]}]},
    {"name": "Menu", "components": [{"type": "RewardWatcher"}]})";

// Centre of the close button: 72 units wide, 20 in from the top-right corner of 1444 x 650.
const Vec2 kCloseAt{1444 - 20 - 36, 650 - 20 - 36};
const Vec2 kMiddle{722, 325};

class HouseAdViewTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        ui::setRenderSize({1444, 650});
        engine->addSystem(std::make_unique<UiSystem>());
        loadFacadeScene(kGameUi);
        view = ads::HouseAdView::ensure();
        ASSERT_NE(view, nullptr);
        run(1.5);  // the SDK is up, both ads are loaded
        ASSERT_TRUE(net().isInterstitialAvailable(int(AdPlacement::Default)));
        ASSERT_TRUE(net().isRewardedVideoAvailable(int(AdPlacement::onReward)));
        for (const char* name : {"Play", "Fire"})
            scene().find(name)->getComponent<Button>()->addListener([this, name] { clicks += name; });
        watcher = scene().find("Menu")->getComponent<RewardWatcher>();
    }
    void TearDown() override {
        AdsTest::TearDown();
        ui::setRenderSize({0, 0});
    }
    Object* part(const std::string& name) { return view->object().scene()->find(name, true); }
    bool shows(const std::string& name) { return part(name)->activeInHierarchy(); }
    std::string text(const std::string& name) { return part(name)->getComponent<Text>()->text; }
    // A press and release at a point, a frame each, as the mouse or a finger gives them.
    void tap(Vec2 p) {
        input().setPointer(p, true);
        frames(1, 0.1f);
        input().setPointer(p, false);
        frames(1, 0.1f);
    }
    std::string lastClose() {
        auto closes = adCalls("close");
        return closes.empty() ? "" : closes.back()["result"].get<std::string>();
    }
    ads::HouseAdView* view = nullptr;
    RewardWatcher* watcher = nullptr;
    std::string clicks;  // names of the game buttons that were clicked
};

TEST_F(HouseAdViewTest, InterstitialCloseButtonAppearsAfterTheDelayAndClosesTheAd) {
    AdsManager::Instance->SHOW_INTERTITIAL(AdPlacement::OnSuccess);
    frames(1, 0.1f);
    ASSERT_TRUE(shows("HouseAdFull"));
    EXPECT_EQ(text("HouseAdTitle"), "ZANTER");
    EXPECT_FALSE(shows("HouseAdClose")) << "the close button waits for the delay";
    EXPECT_FALSE(shows("HouseAdCountdown"));

    // Touches before the button appears land on the ad, never on the game under it.
    tap(kMiddle);
    tap(kCloseAt);
    EXPECT_EQ(net().fullScreen(), ads::LocalAdNetwork::FullScreen::Interstitial);
    EXPECT_EQ(clicks, "");

    run(1.0);
    ASSERT_TRUE(shows("HouseAdClose"));
    EXPECT_EQ(uiRaycast(kCloseAt), part("HouseAdClose"));
    size_t loads = adCalls("loadInterstitial").size();
    tap(kCloseAt);
    EXPECT_EQ(net().fullScreen(), ads::LocalAdNetwork::FullScreen::None);
    EXPECT_EQ(lastClose(), "interstitial closed");
    EXPECT_FALSE(shows("HouseAdFull"));
    EXPECT_EQ(clicks, "") << "the closing tap is the ad's, not the game's";
    run(0.2);
    EXPECT_EQ(adCalls("loadInterstitial").size(), loads + 1) << "the closed event reached the facade";

    // With the ad gone the game's button takes taps again.
    tap(kMiddle);
    EXPECT_EQ(clicks, "Play");
}

struct RewardedCase {
    const char* name;
    double closeAfter;  // seconds into the countdown the player closes it; < 0: never
    int rewards;
    const char* closeResult;
};

void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

class HouseAdRewardedTest : public HouseAdViewTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(HouseAdRewardedTest, RewardOnlyWhenTheCountdownRunsOut) {
    const RewardedCase& c = GetParam();
    AdsManager::Instance->CallRewardedAd(watcher);
    frames(1, 0.1f);
    ASSERT_TRUE(shows("HouseAdFull"));
    EXPECT_EQ(text("HouseAdTitle"), "REWARDED VIDEO");
    EXPECT_TRUE(shows("HouseAdClose")) << "a rewarded video can be closed at once";
    EXPECT_EQ(text("HouseAdCountdown").rfind("Reward in 2 s", 0), 0u) << text("HouseAdCountdown");
    if (c.closeAfter >= 0) {
        run(c.closeAfter);
        const float fill = part("HouseAdProgress")->getComponent<UiImage>()->fillAmount;
        EXPECT_NEAR(fill, 1.0 - (c.closeAfter + 0.1) / 2.0, 0.06) << "the bar runs out with the countdown";
        tap(kCloseAt);
        EXPECT_EQ(net().fullScreen(), ads::LocalAdNetwork::FullScreen::None);
    }
    run(2.5);
    EXPECT_FALSE(shows("HouseAdFull"));
    EXPECT_EQ(watcher->rewards, c.rewards);
    EXPECT_EQ(adCalls("onRewardedVideoCompleted").size(), size_t(c.rewards));
    EXPECT_EQ(lastClose(), c.closeResult);
    EXPECT_EQ(clicks, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, HouseAdRewardedTest,
                         ::testing::Values(RewardedCase{"ClosedEarly", 0.5, 0, "rewarded video closed early, no reward"},
                                           RewardedCase{"ClosedAtOnce", 0.0, 0, "rewarded video closed early, no reward"},
                                           RewardedCase{"WatchedToTheEnd", -1, 1, "rewarded video completed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAdViewTest, BannerGoesWhereNoControlIsAndLeavesTouchesToTheGame) {
    // The Fire button sits at the bottom edge: the strip goes to the top edge instead.
    AdsManager::Instance->SHOW_BANNER(AdPlacement::MainMenu);
    frames(2, 0.1f);
    ASSERT_TRUE(shows("HouseAdBanner"));
    EXPECT_FALSE(shows("HouseAdFull"));
    auto* strip = part("HouseAdBanner")->getComponent<RectTransform>();
    EXPECT_TRUE(strip->contains({722, 648}));
    EXPECT_TRUE(strip->contains({722 - 230, 596}));
    EXPECT_FALSE(strip->contains({722, 20})) << "the Fire button stays uncovered";
    EXPECT_FALSE(strip->contains({2, 640})) << "a strip in the middle of the edge, not across it";
    tap({722, 20});
    EXPECT_EQ(clicks, "Fire");
    // Without a control there, the bottom edge is free again; touches under the strip
    // still go to the game.
    scene().find("Fire")->SetActive(false);
    frames(2, 0.1f);
    EXPECT_TRUE(strip->contains({722, 20}));
    EXPECT_EQ(view->bannerSpot, 0);
    tap({722, 325});
    EXPECT_EQ(clicks, "FirePlay");

    AdsManager::Instance->HIDE_BANNER();
    frames(1, 0.1f);
    EXPECT_FALSE(shows("HouseAdBanner"));
}

TEST_F(HouseAdViewTest, FullScreenAdCoversTheBanner) {
    AdsManager::Instance->SHOW_BANNER(AdPlacement::Gameplay);
    AdsManager::Instance->SHOW_INTERTITIAL(AdPlacement::OnPause);
    frames(1, 0.1f);
    EXPECT_EQ(uiRaycast({722, 20}), part("HouseAdFull"));
    ui::UiTree& tree = ui::uiTree();
    tree.build();
    int banner = -1, full = -1;
    for (size_t i = 0; i < tree.items.size(); ++i) {
        Object* o = tree.nodes[size_t(tree.items[i].node)].object;
        if (o == part("HouseAdBanner")) banner = int(i);
        if (o == part("HouseAdFull")) full = int(i);
    }
    ASSERT_GE(banner, 0);
    EXPECT_GT(full, banner) << "the full-screen ad draws over the banner";
}

// --- drawn -------------------------------------------------------------------------------

uint8_t channel(uint32_t rgba, int i) { return uint8_t(rgba >> (8 * i)); }

class HouseAdRenderTest : public HouseAdViewTest {
protected:
    GlTarget target{1444, 650};
    // Draws the frame over a plain "game" background, keeps a PNG when asked, returns pixels.
    std::vector<uint8_t> draw(const char* name) {
        target.clear(0.1f, 0.3f, 0.1f);
        Engine::current().system<UiSystem>()->render();
        if (const char* dir = std::getenv("ZN_ADS_PNG_DIR")) target.writePng(std::string(dir) + "/" + name + ".png");
        return target.read();
    }
    uint32_t at(const std::vector<uint8_t>& px, Vec2 p) { return target.at(px, int(p.x), int(p.y)); }
};

TEST_F(HouseAdRenderTest, InterstitialRewardedAndBannerAreDrawn) {
    if (!target.ok()) GTEST_SKIP() << "no offscreen GL here";
    const Vec2 corner{200, 500}, card{722, 360}, banner{722, 640};  // the strip avoids the Fire button

    AdsManager::Instance->SHOW_BANNER(AdPlacement::MainMenu);
    frames(1, 0.1f);
    auto px = draw("house_ad_banner");
    EXPECT_GT(channel(at(px, banner), 0), 230) << "yellow strip";
    EXPECT_GT(channel(at(px, banner), 1), 180);
    EXPECT_LT(channel(at(px, {722, 580}), 0), 40) << "the game shows below the strip";
    EXPECT_GT(channel(at(px, {722, 580}), 1), 60);
    AdsManager::Instance->HIDE_BANNER();

    AdsManager::Instance->SHOW_INTERTITIAL(AdPlacement::OnSuccess);
    run(1.1);
    px = draw("house_ad_interstitial");
    EXPECT_LT(channel(at(px, corner), 1), 30) << "the backdrop hides the game";
    EXPECT_GT(channel(at(px, {722 - 360, 200}), 0), 200) << "orange card";
    EXPECT_GT(channel(at(px, kCloseAt + Vec2(-30, 0)), 0), 200) << "light close button";
    int dark = 0;  // the dark "X" on the close button
    for (int y = -15; y <= 15; ++y)
        for (int x = -15; x <= 15; ++x) dark += channel(at(px, kCloseAt + Vec2(x, y)), 0) < 80;
    EXPECT_GT(dark, 20);
    int white = 0;  // title letters on the card
    for (int y = 0; y < 80; ++y)
        for (int x = -200; x < 200; x += 2) white += channel(at(px, card + Vec2(x, y)), 2) > 220;
    EXPECT_GT(white, 100);
    view->Close();

    AdsManager::Instance->CallRewardedAd(watcher);
    run(0.5);
    px = draw("house_ad_rewarded");
    EXPECT_LT(channel(at(px, corner), 1), 30);
    // The progress bar (760 wide, centred, 60 up) is green on its left, run out on its right.
    EXPECT_GT(channel(at(px, {722 - 300, 67}), 1), 180);
    EXPECT_LT(channel(at(px, {722 + 360, 67}), 1), 100);
    int letters = 0;  // the countdown line above it
    for (int y = 95; y < 145; ++y)
        for (int x = 400; x < 1044; x += 2) letters += channel(at(px, {float(x), float(y)}), 0) > 200;
    EXPECT_GT(letters, 100);
}

}  // namespace
}  // namespace zn::test
