// The ad facade in a running headless scene: start-up, loading policy, rewarded routing,
// banners, and what it asks of the local ad network (read back from ads.jsonl).
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/PlatformToast.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toast.h"
#include "game/services/AdsManager.h"
#include "tests/game/services/AdsTestSupport.h"

namespace zn::test {
namespace {

// A caller of rewarded videos that does not implement the listener.
class NotAListener : public Component {};
ZN_COMPONENT(NotAListener)

class AdsManagerTest : public AdsTest {
protected:
    // A facade whose SDK has initialised and loaded both ads.
    void startLoaded(const std::string& more = {}) {
        loadFacadeScene(more);
        // The loads go out only after the initialisation is answered, 0.5 s in, and need their own
        // latency, so 1.5 s leaves room for both.
        run(1.5);
        ASSERT_TRUE(net().isInterstitialAvailable(int(AdPlacement::Default)));
        ASSERT_TRUE(net().isRewardedVideoAvailable(int(AdPlacement::onReward)));
    }
    size_t rewardedLoads() { return adCalls("loadRewardedVideo").size(); }
};

TEST_F(AdsManagerTest, StartsTheSdkWithConsentAndLoadsBothAdsAtDefault) {
    // The stored consent answer is not what the facade passes.
    engine->system<Prefs>()->SetInt("setConsent", 0);
    loadFacadeScene();
    auto init = adCalls("initialize");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["result"], "consent granted");
    EXPECT_TRUE(adCalls("loadInterstitial").empty()) << "loads wait for the initialisation";
    // The scene load ran just one frame of 0.1 s, short of the 0.5 s latency. Six more frames pass
    // it, and the loads are sent.
    run(0.6);
    auto li = adCalls("loadInterstitial"), lr = adCalls("loadRewardedVideo");
    ASSERT_EQ(li.size(), 1u);
    ASSERT_EQ(lr.size(), 1u);
    EXPECT_EQ(li[0]["placement"], 27);
    EXPECT_EQ(lr[0]["placement"], 27);
    EXPECT_TRUE(analytics::sdk()->ready()) << "the data folder is writable, so analytics starts";
}

TEST_F(AdsManagerTest, SecondFacadeInALaterSceneRemovesItself) {
    loadFacadeScene();
    AdsManager* first = AdsManager::Instance;
    ASSERT_NE(first, nullptr);
    // This goes through loadText because the network already exists and no frame may run before
    // the next check, which looks at the copy between loading and its removal.
    loadText(R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager"}]}]})", 3);
    EXPECT_EQ(net().initializationSucceeded.size(), 1u) << "the copy never hooks itself up, even before it goes";
    run(1.0);
    EXPECT_EQ(AdsManager::Instance, first);
    // The first facade lives in the persistent scene, so it is not counted in the new one.
    EXPECT_EQ(scene().findComponents<AdsManager>(true).size(), 0u) << "the copy is gone from the new scene";
    EXPECT_EQ(first->scene(), &engine->scenes().persistent());
    EXPECT_EQ(adCalls("initialize").size(), 1u);
    EXPECT_EQ(net().initializationSucceeded.size(), 1u) << "only the first facade listens";
    EXPECT_EQ(net().interstitialFailedToLoad.size(), 1u);
}

TEST_F(AdsManagerTest, FailedInterstitialLoadReloadsAtOnceAndClosedOneLoadsTheNext) {
    // The fill mode has to be set before loadFacadeScene, which creates the network from these
    // settings.
    settings.fill = ads::FillMode::NoFill;
    loadFacadeScene();
    run(2.0);
    auto all = adCalls();
    int failures = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]["call"] != "onInterstitialFailedToLoad") continue;
        ++failures;
        // The reload is sent while the failure is being handled, so its log entry must directly
        // follow. The assertion also keeps the index i + 1 inside the list.
        ASSERT_LT(i + 1, all.size());
        EXPECT_EQ(all[i + 1]["call"], "loadInterstitial") << "the failure is answered by a new load";
        EXPECT_EQ(all[i + 1]["frame"], all[i]["frame"]) << "with no delay";
        EXPECT_EQ(all[i + 1]["placement"], 27);
    }
    EXPECT_GE(failures, 2) << "and no limit on retries";

    net().setFillMode(ads::FillMode::Fill);
    // One second covers two latencies of 0.5 s: a load still pending from the no-fill phase can
    // fail and its retry can be filled.
    run(1.0);
    AdsManager::Instance->SHOW_INTERTITIAL(AdPlacement::OnPause);
    ASSERT_EQ(net().fullScreen(), ads::LocalAdNetwork::FullScreen::Interstitial);
    // Counted after the ad is shown, so the extra load found below belongs to the closing.
    size_t loads = adCalls("loadInterstitial").size();
    // The interstitial can be closed after a delay of 1.0 s, so the test waits slightly longer
    // before closing it.
    run(1.1);
    ASSERT_TRUE(net().closeFullScreen());
    frames(1, 0.1f);
    EXPECT_EQ(adCalls("loadInterstitial").size(), loads + 1) << "a closed interstitial loads the next";
}

TEST_F(AdsManagerTest, InterstitialRequestWithNothingLoadedIsDropped) {
    settings.fill = ads::FillMode::NoFill;
    loadFacadeScene();
    run(1.0);
    AdsManager::Instance->CallInterstitialAd(AdPlacement::OnSuccess);
    EXPECT_TRUE(adCalls("showInterstitial").empty());
    auto asked = adCalls("isInterstitialAvailable");
    // The facade asks the network once, with the placement of the request and not the 27 used for
    // loading. The test makes no availability query of its own, as that would change this count.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["placement"], 4);
}

TEST_F(AdsManagerTest, RewardedVideoReachesItsListenerOnceAndReloads) {
    startLoaded(R"({"name": "Menu", "components": [{"type": "RewardWatcher"}]})");
    auto* watcher = scene().find("Menu")->getComponent<RewardWatcher>();
    // Two requests before the video completes: one subscription, one call.
    AdsManager::Instance->CallRewardedAd(watcher);
    // The second request comes while the first video is on screen. It must not subscribe the
    // watcher again, or one completion would give two rewards.
    AdsManager::Instance->CallRewardedAd(watcher);
    EXPECT_EQ(AdsManager::Instance->rewardedSubscriptions(), 1u);
    EXPECT_EQ(adCalls("showRewardedVideo")[0]["placement"], 15);
    size_t loads = rewardedLoads();
    // A video runs for 2.0 s, so 2.2 s is enough for it to complete but not for a second one to
    // play.
    run(2.2);
    EXPECT_EQ(watcher->rewards, 1);
    EXPECT_EQ(rewardedLoads(), loads + 1) << "a completion with a listener loads the next video";
    EXPECT_EQ(adCalls("loadRewardedVideo").back()["placement"], 27);

    // The listener stays registered: a request without a caller still reaches it.
    run(0.6);
    // A null caller leaves the registered listener in place, unlike a component that is no
    // listener, which clears it in the next test.
    AdsManager::Instance->CallRewardedAd(nullptr);
    run(2.2);
    EXPECT_EQ(watcher->rewards, 2);
}

TEST_F(AdsManagerTest, RewardedRequestFromANonListenerShowsButCallsNoOne) {
    startLoaded(R"({"name": "Menu", "components": [{"type": "RewardWatcher"}]},
                   {"name": "Shop", "components": [{"type": "NotAListener"}]})");
    auto* watcher = scene().find("Menu")->getComponent<RewardWatcher>();
    AdsManager::Instance->CallRewardedAd(watcher);
    run(2.2);
    ASSERT_EQ(watcher->rewards, 1);
    run(0.6);

    // The Shop component is a real caller without the listener interface, so the video plays but
    // the watcher from the first request is dropped.
    AdsManager::Instance->CallRewardedAd(scene().find("Shop")->getComponent<NotAListener>());
    EXPECT_EQ(net().fullScreen(), ads::LocalAdNetwork::FullScreen::Rewarded);
    size_t loads = rewardedLoads();
    run(2.2);
    // One completion per video: the second one did run to its end, so the unchanged reward count
    // is not due to a video cut short.
    EXPECT_EQ(adCalls("onRewardedVideoCompleted").size(), 2u);
    EXPECT_EQ(watcher->rewards, 1) << "the earlier listener was replaced by none";
    EXPECT_EQ(rewardedLoads(), loads) << "no listener, no reload";
}

TEST_F(AdsManagerTest, RewardedListenerDestroyedBeforeCompletionIsNotCalled) {
    startLoaded(R"({"name": "Menu", "components": [{"type": "RewardWatcher"}]})");
    Object* menu = scene().find("Menu");
    AdsManager::Instance->CallRewardedAd(menu->getComponent<RewardWatcher>());
    // The menu goes while the video is still playing, so the facade holds a listener that no
    // longer exists when the completion arrives.
    destroy(menu);
    run(2.2);  // would call into a destroyed component
    EXPECT_EQ(AdsManager::RewardedcallbackObj(), nullptr);
    EXPECT_EQ(adCalls("onRewardedVideoCompleted").size(), 1u);
}

TEST_F(AdsManagerTest, NoVideoGivesTheToastAndAReload) {
    settings.fill = ads::FillMode::NoFill;
    loadFacadeScene(R"({"name": "Menu", "components": [{"type": "RewardWatcher"}]})");
    run(1.0);
    // Toasts are compared as a difference, so earlier ones do not matter.
    int toasts = services::toastCount();
    // No frame runs between this count and the next, so the automatic retries cannot add to it and
    // the one extra load comes from the request itself.
    size_t loads = rewardedLoads();
    AdsManager::Instance->CallRewardedAd(scene().find("Menu")->getComponent<RewardWatcher>());
    EXPECT_EQ(services::toastCount(), toasts + 1);
    EXPECT_EQ(services::lastToast(), "No Video is Availble, Please Try Later.");
    EXPECT_EQ(currentToast(), "No Video is Availble, Please Try Later.") << "drawn by the UI toolkit's toast";
    EXPECT_EQ(rewardedLoads(), loads + 1);
    EXPECT_TRUE(adCalls("showRewardedVideo").empty());
    // A request that shows no video must not leave its caller subscribed, or a later video would
    // reward it.
    EXPECT_EQ(AdsManager::Instance->rewardedSubscriptions(), 0u);
}

TEST_F(AdsManagerTest, BannerRequestsLeaveOneBanner) {
    loadFacadeScene();
    run(1.0);
    AdsManager* ads = AdsManager::Instance;
    ads->SHOW_BANNER(AdPlacement::OnPause);
    // The second request replaces the first: the OnPause view is hidden and destroyed, and the
    // MainMenu view, placement 1, is the one left.
    ads->CallBannerAd(AdPlacement::MainMenu);
    EXPECT_EQ(net().bannerViewCount(), 1);
    EXPECT_EQ(net().visibleBannerPlacements(), std::vector<int>{1});
    EXPECT_EQ(adCalls("destroyBanner").size(), 1u);

    // Hide, then show: the old view is hidden a second time before it is replaced.
    ads->HIDE_BANNER();
    EXPECT_TRUE(net().visibleBannerPlacements().empty());
    ads->SHOW_BANNER(AdPlacement::OnFailure);
    auto hides = adCalls("hideBanner");
    // The first hide came from replacing the OnPause banner, the second from HIDE_BANNER, and the
    // third from SHOW_BANNER clearing the already hidden view. Entries 1 and 2 therefore name the
    // same view.
    ASSERT_EQ(hides.size(), 3u);
    EXPECT_EQ(hides[1]["result"], hides[2]["result"]) << "the same view, hidden twice";
    EXPECT_EQ(net().bannerViewCount(), 1);
    EXPECT_EQ(net().visibleBannerPlacements(), std::vector<int>{5});

    ads->HIDE_ALL_ADS();
    EXPECT_TRUE(net().visibleBannerPlacements().empty());
    EXPECT_EQ(adCalls("hideAllAds").size(), 1u);
}

TEST_F(AdsManagerTest, OperationsByNameAndTheTestEvent) {
    loadFacadeScene();
    run(1.0);
    Component* ads = AdsManager::Instance;
    // The placement is given as text and must be turned into the enum value: the banner checked
    // below has placement 6, that of OnPause.
    EXPECT_TRUE(ads->call("SHOW_BANNER", {Value("OnPause")}));
    EXPECT_TRUE(ads->call("AnalyticsCall"));
    EXPECT_TRUE(ads->call("SetBannerViews"));
    // A null value has to be accepted for the component parameter, as when the method is called
    // directly without a caller.
    EXPECT_TRUE(ads->call("CallRewardedAd", {Value(nullptr)}));
    EXPECT_EQ(net().visibleBannerPlacements(), std::vector<int>{6});
    auto ev = analyticsEvents();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back()["event"], "TestEvents");
    EXPECT_EQ(ev.back()["param"], "Test");
    EXPECT_EQ(ev.back()["value"], "T");
}

TEST_F(AdsManagerTest, WithoutANetworkRequestsAreSkipped) {
    // Analytics is added by hand because loadFacadeScene would create the ad network along with
    // it.
    engine->addSystem(std::make_unique<analytics::AnalyticsSdk>(dir.path(), true));
    loadText(R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager"}]}]})");
    frames(2, 0.1f);
    AdsManager* ads = AdsManager::Instance;
    ASSERT_NE(ads, nullptr);
    // Each kind of request must return quietly when there is no network to ask. No banner view is
    // kept, and nothing writes ads.jsonl.
    ads->SHOW_BANNER(AdPlacement::MainMenu);
    ads->CallRewardedAd(nullptr);
    ads->SHOW_INTERTITIAL(AdPlacement::OnPause);
    EXPECT_EQ(ads->bannerView, nullptr);
    EXPECT_TRUE(readLines(dir.file("ads.jsonl")).empty());
}

}  // namespace
}  // namespace zn::test
